#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "features/tasks/screenshot_annotator.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace oravela {

class PendingShotUpload;

// One marked capture of a ticket; `key` tells it apart from every other capture of the run (a re-marked
// capture is a new one), so its upload follows it and not its place in the list.
struct TicketShot
{
    quint64 key = 0;
    AnnotationResult result;
};

// The composer's fields as it leaves them.
struct TicketDraftFields
{
    QString category = QStringLiteral("bug");
    std::optional<QString> bodyDeltaJson {};
    QString descriptionHtml {};
    QString description {};
    bool openAsStaff = false;
    QString subject {};
};

// What a new draft starts with.
struct TicketDraftStart
{
    QJsonObject diagnostics;
    std::optional<QString> helpLabel;
    std::optional<QString> helpUrl;
    QString category = QStringLiteral("bug");
    QString description;
    QString subject;
    bool openAsStaff = false;
};

// The support ticket being written, kept for the whole run so the composer can be put away while the user
// photographs other screens: its fields, the diagnostics taken when it started, up to eight marked
// captures and their background uploads.
class SupportTicketDraftController : public Notifier
{
    Q_OBJECT

public:
    static constexpr qsizetype maxShots = 8;

    using Notifier::Notifier;
    ~SupportTicketDraftController() override;

    bool isActive() const { return m_active; }
    bool isMinimized() const { return m_minimized; }
    const TicketDraftFields& fields() const { return m_fields; }
    const std::optional<QString>& helpUrl() const { return m_helpUrl; }
    const std::optional<QString>& helpLabel() const { return m_helpLabel; }
    const QJsonObject& diagnostics() const { return m_diagnostics; }
    const QList<TicketShot>& shots() const { return m_shots; }
    bool isFull() const { return m_shots.size() >= maxShots; }
    // The place of the capture in the list, or -1.
    qsizetype indexOf(quint64 key) const;

    void start(const TicketDraftStart& start);
    void restore();
    void minimize();
    void discard();
    // Keeps the composer's fields; tells no one (the composer is leaving or sending).
    void saveFields(const TicketDraftFields& fields) { m_fields = fields; }

    // The new capture's key, or none when the draft is full (the capture is dropped).
    std::optional<quint64> addShot(AnnotationResult result);
    // The new capture's key, or none when `index` is outside the list.
    std::optional<quint64> replaceShot(qsizetype index, AnnotationResult result);
    void removeShot(qsizetype index);

    void attachUpload(quint64 key, std::shared_ptr<PendingShotUpload> pending);
    std::shared_ptr<PendingShotUpload> uploadFor(quint64 key) const { return m_uploads.value(key); }

    // The ticket's sends whose answer was lost: kept with the draft, so a composer closed and opened again
    // opens the ticket under its first key.
    const UnansweredSends& sends() const { return m_sends; }

private:
    void clearShots();

    bool m_active = false;
    bool m_minimized = false;
    TicketDraftFields m_fields;
    std::optional<QString> m_helpUrl;
    std::optional<QString> m_helpLabel;
    QJsonObject m_diagnostics;
    QList<TicketShot> m_shots;
    QHash<quint64, std::shared_ptr<PendingShotUpload>> m_uploads;
    quint64 m_nextKey = 1;
    UnansweredSends m_sends;
};

extern const Provider<SupportTicketDraftController> supportTicketDraftProvider;

} // namespace oravela
