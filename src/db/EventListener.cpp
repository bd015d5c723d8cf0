#include "db/EventListener.h"

#include "db/Connection.h"
#include "db/FirebirdStatus.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>

#include <ibase.h>

#include <atomic>

using namespace Firebird;

namespace lorvan::db {

namespace {

constexpr int kMaxNames = 15;

// Receives deliveries on a Firebird thread and passes them to the listener's thread. The listener
// detaches itself under the mutex before it goes away; a delivery after that is dropped.
class Callback final : public IEventCallbackImpl<Callback, ThrowStatusWrapper> {
public:
    explicit Callback(EventListener *target, std::function<void(const QByteArray &)> deliver)
        : m_target(target), m_deliver(std::move(deliver))
    { }

    void detach()
    {
        QMutexLocker lock(&m_mutex);
        m_target = nullptr;
    }

    void eventCallbackFunction(unsigned length, const unsigned char *events) override
    {
        // A delivery of length 0 comes when the request is cancelled or the attachment goes;
        // re-queueing on it would loop forever.
        if (length == 0 || !events)
            return;
        const QByteArray copy(reinterpret_cast<const char *>(events), length);
        QMutexLocker lock(&m_mutex);
        if (!m_target)
            return;
        auto deliver = m_deliver;
        QMetaObject::invokeMethod(
            m_target, [deliver, copy] { deliver(copy); }, Qt::QueuedConnection);
    }

    void addRef() override { ++m_refs; }
    int release() override
    {
        const int left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<int> m_refs{1};
    QMutex m_mutex;
    EventListener *m_target;
    std::function<void(const QByteArray &)> m_deliver;
};

} // namespace

struct EventListener::Private {
    Callback *callback = nullptr;
    IEvents *events = nullptr;
    unsigned char *eventBuffer = nullptr;
    unsigned char *resultBuffer = nullptr;
    unsigned short length = 0;
    bool baseline = true;

    ~Private() { freeBuffers(); }
    void freeBuffers()
    {
        if (eventBuffer)
            isc_free(reinterpret_cast<ISC_SCHAR *>(eventBuffer));
        if (resultBuffer)
            isc_free(reinterpret_cast<ISC_SCHAR *>(resultBuffer));
        eventBuffer = resultBuffer = nullptr;
        length = 0;
    }
};

EventListener::EventListener(Connection *connection, QObject *parent)
    : QObject(parent), m_connection(connection), d(std::make_shared<Private>())
{
    connect(connection, &Connection::aboutToClose, this, [this] {
        m_interrupted = false;
        stop();
    });
    connect(connection, &Connection::connectionLost, this, [this] {
        if (!isListening())
            return;
        m_interrupted = true;
        stop();
    });
    connect(connection, &Connection::reconnected, this, &EventListener::resumeAfterReconnect);
}

void EventListener::resumeAfterReconnect()
{
    if (!m_interrupted)
        return;
    m_interrupted = false;
    if (Result<void> again = listen(m_names); !again) {
        emit errorOccurred(again.error());
        return;
    }
    emit resumed();
}

EventListener::~EventListener() { stop(); }

bool EventListener::isListening() const { return d->events != nullptr; }

Result<void> EventListener::listen(const QStringList &names)
{
    stop();
    if (names.isEmpty())
        return success();
    if (names.size() > kMaxNames)
        return Error{QCoreApplication::translate("lorvan::db", "En fazla %1 olay dinlenebilir.").arg(kMaxNames), {}};
    if (!m_connection || !m_connection->isOpen())
        return FirebirdApi::notOpen();

    QList<QByteArray> bytes;
    for (const QString &n : names)
        bytes.append(n.toLatin1());
    const char *p[kMaxNames] = {};
    for (int i = 0; i < bytes.size(); ++i)
        p[i] = bytes.at(i).constData();
    // Only the first `count` names are read; the rest pad the argument list.
    d->length = static_cast<unsigned short>(
        isc_event_block(&d->eventBuffer, &d->resultBuffer, static_cast<ISC_USHORT>(bytes.size()), p[0], p[1], p[2],
                        p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14]));
    m_names = names;
    d->baseline = true;
    d->callback = new Callback(this, [this](const QByteArray &result) { deliver(result); });
    if (Result<void> queued = queue(); !queued) {
        stop();
        return queued;
    }
    return success();
}

Result<void> EventListener::queue()
{
    if (!m_connection || !m_connection->attachment())
        return FirebirdApi::notOpen();
    FirebirdStatus st;
    try {
        // A request that has fired is used up. Let go of it before queueing the next one: through a
        // server, releasing it afterwards would cancel the new request as well.
        if (d->events) {
            d->events->release();
            d->events = nullptr;
        }
        d->events = m_connection->attachment()->queEvents(&st, d->callback, d->length, d->eventBuffer);
    } catch (const FbException &e) {
        return m_connection->noteError(FirebirdApi::toError(e));
    }
    return success();
}

void EventListener::deliver(const QByteArray &result)
{
    if (!d->callback || !d->eventBuffer)
        return;
    const qsizetype n = std::min<qsizetype>(result.size(), d->length);
    std::memcpy(d->resultBuffer, result.constData(), size_t(n));
    ISC_ULONG counts[kMaxNames] = {};
    // Compares the delivered counts with the last ones and makes them the new baseline.
    isc_event_counts(counts, static_cast<short>(d->length), d->eventBuffer, d->resultBuffer);
    const bool announce = !d->baseline;
    d->baseline = false;

    if (Result<void> queued = queue(); !queued) {
        // A lost connection has stopped the listening already, to take it up again after it.
        if (!m_interrupted) {
            emit errorOccurred(queued.error());
            stop();
        }
    }
    if (announce) {
        const QStringList names = m_names;
        for (int i = 0; i < names.size(); ++i)
            if (counts[i] > 0)
                emit eventReceived(names.at(i), int(counts[i]));
    }
}

void EventListener::stop()
{
    if (d->callback)
        d->callback->detach();
    if (d->events) {
        FirebirdStatus st;
        try {
            d->events->cancel(&st);
        } catch (const FbException &) {
            d->events->release();
        }
        d->events = nullptr;
    }
    if (d->callback) {
        d->callback->release();
        d->callback = nullptr;
    }
    d->freeBuffers();
}

} // namespace lorvan::db
