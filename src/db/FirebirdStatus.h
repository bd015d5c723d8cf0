#pragma once

// Internal to the data layer: a status vector that disposes of itself.

#include "db/FirebirdApi.h"

namespace lorvan::db {

class FirebirdStatus {
public:
    FirebirdStatus() : m_status(FirebirdApi::master()->getStatus()), m_wrapper(m_status) { }
    ~FirebirdStatus() { m_status->dispose(); }
    FirebirdStatus(const FirebirdStatus &) = delete;
    FirebirdStatus &operator=(const FirebirdStatus &) = delete;

    Firebird::ThrowStatusWrapper *operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper *get() { return &m_wrapper; }

private:
    Firebird::IStatus *m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

} // namespace lorvan::db
