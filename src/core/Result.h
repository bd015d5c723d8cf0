#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace lorvan {

// An error as the program shows it: the text (for database errors, the database's own text)
// and, where the error came from Firebird, its status codes.
struct Error {
    QString message;
    QList<qint64> codes; // Firebird status vector codes (isc_*), empty for our own errors

    bool hasCode(qint64 code) const { return codes.contains(code); }
};

// Either a value or an error. No exception crosses a library's public function; this does.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) { }
    Result(Error error) : m_error(std::move(error)) { }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T *operator->() const { return &*m_value; }
    const T &operator*() const { return *m_value; }
    const Error &error() const { return m_error; }

private:
    std::optional<T> m_value;
    Error m_error;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_ok(false), m_error(std::move(error)) { }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const Error &error() const { return m_error; }

private:
    bool m_ok = true;
    Error m_error;
};

inline Result<void> success() { return {}; }

} // namespace lorvan
