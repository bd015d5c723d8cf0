#pragma once

#include <QLatin1StringView>

namespace lorvan::report::format {

// Names shared by the layout reader and writer.
inline constexpr int kVersion = 1;
inline constexpr QLatin1StringView kRoot("report");
inline constexpr QLatin1StringView kVariable("variable");
inline constexpr QLatin1StringView kScript("script");
inline constexpr QLatin1StringView kPage("page");
inline constexpr QLatin1StringView kBand("band");
inline constexpr QLatin1StringView kText("text");
inline constexpr QLatin1StringView kPicture("picture");
inline constexpr QLatin1StringView kLine("line");

} // namespace lorvan::report::format
