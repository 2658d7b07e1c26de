#pragma once

#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <utility>

namespace oravela {

// The writes of one control that saves at once (a switch, a colour): the control shows each choice at
// once, one write runs at a time, and when it ends only the newest choice made meanwhile is sent. A refused
// write puts the control back on what the service last accepted and tells `failed`, unless a newer choice
// is already waiting, which is sent instead. So a late failure never undoes a later success, and the
// service ends on what the control shows. A write whose answer was lost may be stored: the control keeps
// the choice, `failed` is told (its notice reads as unknown), and the owner's reload, if it has one, shows
// what the service holds; sending that value again reuses the write's Idempotency-Key. Keep the writer as a
// member of `owner`.
template <typename T> class LatestValueWriter
{
public:
    using Send = std::function<QCoro::Task<void>(T value)>;
    using Show = std::function<void(const T& value)>;
    using Failed = std::function<void(std::exception_ptr error)>;
    using Idle = std::function<void()>;
    using Reload = std::function<void()>;

    LatestValueWriter(QObject* owner, T accepted, Send send, Show show, Failed failed)
        : m_owner(owner)
        , m_accepted(accepted)
        , m_shown(std::move(accepted))
        , m_send(std::move(send))
        , m_show(std::move(show))
        , m_failed(std::move(failed))
    {
    }

    const T& shown() const { return m_shown; }
    const T& accepted() const { return m_accepted; }
    bool isWriting() const { return m_writing; }
    // Told each time the last write ends (or a reload forgets it): another write of the same record that
    // waited for this one may go now.
    void setWhenIdle(Idle idle) { m_idle = std::move(idle); }
    // How the owner reads the value again (and calls `reset`) after a write whose answer was lost.
    void setReload(Reload reload) { m_reload = std::move(reload); }

    // How many choices were made so far: a read begun before the newest one may hold an older value.
    quint64 choiceCount() const { return m_choices; }
    // Whether a read begun when `choiceCount` was `choicesAtStart` may be shown: no choice came since and
    // none is being written.
    bool readIsCurrent(quint64 choicesAtStart) const { return !m_writing && m_choices == choicesAtStart; }
    // For a read that was not current: the owner's reload runs again once the writes ended.
    void readAgainWhenIdle()
    {
        if (m_writing)
            m_readAgain = true;
        else if (m_reload)
            m_reload();
    }

    void choose(T value)
    {
        ++m_choices;
        m_shown = std::move(value);
        m_show(m_shown);
        if (!m_writing)
            sendShown();
    }

    // What a fresh load found; a write still running is forgotten.
    void reset(T accepted)
    {
        ++m_generation;
        const bool wasWriting = std::exchange(m_writing, false);
        m_accepted = accepted;
        m_shown = std::move(accepted);
        m_show(m_shown);
        if (wasWriting)
            becameIdle();
    }

private:
    void sendShown()
    {
        m_writing = true;
        const quint64 generation = m_generation;
        T sent = m_shown;
        QCoro::Task<void> sending = [this, &sent] {
            const WriteActionGuard keys(m_action);
            return m_send(sent);
        }();
        whileAlive(
            m_owner, std::move(sending),
            [this, generation, sent] {
                if (generation != m_generation)
                    return;
                m_action.renew();
                m_accepted = sent;
                finish();
            },
            [this, generation, sent](std::exception_ptr error) {
                if (generation != m_generation)
                    return;
                if (m_shown != sent) {
                    // A newer choice waits: it goes now and decides what stays.
                    sendShown();
                    return;
                }
                m_writing = false;
                const bool unknown = isOutcomeUnknown(error);
                if (!unknown) {
                    m_action.renew();
                    m_shown = m_accepted;
                    m_show(m_shown);
                }
                m_failed(error);
                // A lost answer reads again anyway: once is enough.
                if (unknown && m_reload)
                    m_readAgain = false;
                becameIdle();
                if (unknown && m_reload)
                    m_reload();
            });
    }

    void finish()
    {
        if (m_shown != m_accepted) {
            sendShown();
            return;
        }
        m_writing = false;
        becameIdle();
    }

    void becameIdle()
    {
        if (m_idle)
            m_idle();
        if (std::exchange(m_readAgain, false) && m_reload)
            m_reload();
    }

    QObject* m_owner;
    T m_accepted;
    T m_shown;
    Send m_send;
    Show m_show;
    Failed m_failed;
    Idle m_idle;
    Reload m_reload;
    // Kept while a write's answer is unknown, so its retry is the same write to the service.
    WriteAction m_action;
    bool m_writing = false;
    quint64 m_generation = 0;
    quint64 m_choices = 0;
    bool m_readAgain = false;
};

} // namespace oravela
