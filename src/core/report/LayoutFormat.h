#pragma once

#include <QLatin1StringView>

namespace lorvan::report::format {

// Names shared by the layout reader and writer. A layout file reads like this (lengths in report units of
// 37.8 per cm, paper and margins in mm; attributes at their default values are left out):
//
//   <report version="1" onStart="ReportStart">
//     <variable name="BOS"/>
//     <script><![CDATA[ function ReportStart() { ... } ]]></script>
//     <page name="Page1" paperWidth="210" paperHeight="297" leftMargin="10" topMargin="10" rightMargin="10"
//           bottomMargin="10">
//       <band type="masterData" name="MasterData1" height="154.98" dataset="EtiketKart" columns="3"
//             columnWidth="238.14" columnGap="11.34" beforePrint="..." afterPrint="...">
//         <text left="0" top="0" width="200" height="20" size="8" bold="true" halign="center" valign="center"
//               wordWrap="true" frame="all" frameWidth="1.5" frameColor="#0000ff" color="#008000"
//               fill="#ffff00">[EtiketKart."ADI_SOYADI"]</text>
//         <picture left="0" top="0" width="120" height="100" field="KART_RESMI" frame="all"/>
//         <line left="0" top="20" width="718.2" height="0"/>
//         <barcode left="0" top="0" width="80" height="80" symbology="datamatrix">[EtiketKart."CEP_TEL_1"]</barcode>
//         <barcode left="0" top="0" width="80" height="80" content="vcard"/>
//       </band>
//     </page>
//   </report>
//
// Band types: reportTitle, pageHeader, groupHeader (condition), masterData, groupFooter (group), pageFooter,
// reportSummary.
inline constexpr int kVersion = 1;
inline constexpr QLatin1StringView kRoot("report");
inline constexpr QLatin1StringView kVariable("variable");
inline constexpr QLatin1StringView kScript("script");
inline constexpr QLatin1StringView kPage("page");
inline constexpr QLatin1StringView kBand("band");
inline constexpr QLatin1StringView kText("text");
inline constexpr QLatin1StringView kPicture("picture");
inline constexpr QLatin1StringView kLine("line");
inline constexpr QLatin1StringView kBarcode("barcode");

} // namespace lorvan::report::format
