/*
 * Lists a patient's deleted recordings in a dialog and restores them one by one. The dialog works
 * on its own copy of the list: each successful restore removes the entry, rebuilds the rows and
 * calls the `restored` callback. Requests run as coroutines that can outlast the dialog, so each
 * checks that it still exists before touching it again. A failure leaves the row in place and
 * shows a notice.
 */
#include "features/recording_ai/widgets/recording_trash_dialog.h"

#include "core/api/retried_write.h"
#include "core/api/transcription/transcription_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording_ai/models/recording_ai_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

// Each row's button starts its own restore(), so restores of different rows can be under way at
// the same time.
class RecordingTrashDialog : public AppDialog
{
public:
    RecordingTrashDialog(QWidget* context, QString patientId, JsonList trashed, std::function<void()> restored)
        : AppDialog(dialogParentFor(context))
        , m_patientId(std::move(patientId))
        , m_trashed(std::move(trashed))
        , m_restored(std::move(restored))
    {
        setObjectName(QStringLiteral("recordingTrashDialog"));
        setFixedWidth(int(DialogMetrics::dialogWidth(this, 480)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 20);
        column->addWidget(new AppDialogTitle(QStringLiteral("Lixeira de gravações"), this));
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFixedHeight(320);
        // Created without a parent because setWidget() takes ownership. Its layout is set first,
        // as Qt requires of a widget handed to a scroll area.
        auto* list = new QWidget;
        m_rows = new QVBoxLayout(list);
        m_rows->setAlignment(Qt::AlignTop);
        scroll->setWidget(list);
        column->addWidget(scroll);
        QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
        connect(close, &QPushButton::clicked, this, [this] { reject(); });
        column->addWidget(new DialogActions({ close }, this));
        // Comes last because it needs m_rows and the list widget it belongs to.
        render();
    }

private:
    // Rebuilds the whole list from m_trashed, so pointers to earlier rows or their buttons must
    // not be kept without a guard.
    void render()
    {
        emptyLayout(m_rows);
        QWidget* list = m_rows->parentWidget();
        if (m_trashed.isEmpty()) {
            m_rows->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma gravação na lixeira."), list, "muted"));
            return;
        }
        for (int i = 0; i < m_trashed.size(); ++i) {
            // Dividers go only between rows: three recordings get two.
            if (i > 0)
                m_rows->addWidget(new DividerLine(list));
            m_rows->addWidget(row(m_trashed[i], list));
        }
    }

    QWidget* row(const QJsonObject& session, QWidget* parent)
    {
        auto* row = new QWidget(parent);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* texts = new QVBoxLayout;
        // A recording without a title is shown by the date and time it started.
        const QString title = session.value(u"title").toString();
        texts->addWidget(makeWrappedLabel(
            title.isEmpty() ? recording_ai::clinicDateTimeText(session.value(u"started_at")) : title, row));
        texts->addWidget(makeWrappedLabel(
            QStringLiteral("Duração: ") + recording_ai::durationText(session.value(u"duration_seconds")), row,
            "caption"));
        line->addLayout(texts, 1);
        QPushButton* restore = makeOutlinedButton(QStringLiteral("Restaurar"), row);
        // The id is copied into the handler, because `session` refers to an entry of m_trashed
        // that a restore may erase.
        const QString id = jsonIdAsString(session.value(u"id")).value_or(QString());
        // The local button hides the method of the same name, hence the explicit `this->`.
        connect(restore, &QPushButton::clicked, this, [this, id, restore] { this->restore(id, restore); });
        line->addWidget(restore);
        return row;
    }

    // Takes the id by value so that it lives in the coroutine across the wait. The button is the
    // one pressed, passed along so that a failure can enable it again.
    QCoro::Task<> restore(QString sessionId, QPushButton* button)
    {
        // The dialog may be closed and destroyed while the request runs. After the wait, no member
        // may be used until this pointer has been checked.
        const QPointer<QWidget> self(this);
        // Guarded separately from the dialog: a restore of another row that finishes first
        // rebuilds the list, and this button may be gone while the dialog is still open.
        const QPointer<QPushButton> pressed(button);
        button->setEnabled(false);
        try {
            // Declared outside the inner block so that the task outlives the guard. The guard
            // covers only the call that starts the request and is gone before the coroutine waits.
            std::optional<QCoro::Task<QJsonObject>> sent;
            {
                // A restore asked again after a lost answer goes under the key it had.
                const WriteActionGuard keys(m_restores.begin(sessionId));
                sent.emplace(
                    readProvider(transcriptionApiProvider).restorePatientTranscriptionSession(m_patientId, sessionId));
            }
            co_await std::move(*sent);
            if (!self)
                co_return;
            // An entry without a readable id gives an empty optional, which never equals
            // sessionId, so it stays in the list.
            m_trashed.erase(std::remove_if(m_trashed.begin(), m_trashed.end(),
                                [&sessionId](const QJsonObject& session) {
                                    return jsonIdAsString(session.value(u"id")) == sessionId;
                                }),
                m_trashed.end());
            render();
            m_restored();
        } catch (...) {
            if (!self)
                co_return;
            // Kept in a variable because the key bookkeeping, the notice and the unknown-outcome
            // check all need it.
            const std::exception_ptr failure = std::current_exception();
            m_restores.failed(sessionId, failure);
            if (pressed)
                pressed->setEnabled(true);
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao restaurar"), failure));
            // A lost answer may have brought it back: the recordings behind the dialog are read again.
            if (isOutcomeUnknown(failure))
                m_restored();
        }
    }

    QString m_patientId;
    JsonList m_trashed;
    std::function<void()> m_restored;
    // Belongs to the dialog, so what it remembers for a retry lasts only while this dialog exists.
    RetriedWrite<QString> m_restores;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace

// The arguments are moved into the dialog before the first wait. Nothing is returned; news of a
// restore reaches the caller only through `restored`.
QCoro::Task<> showRecordingTrashDialog(
    QWidget* context, QString patientId, JsonList trashed, std::function<void()> restored)
{
    auto shown
        = runAppDialog(new RecordingTrashDialog(context, std::move(patientId), std::move(trashed), std::move(restored)),
            recordingTrashDialogKey);
    co_await std::move(shown);
}

} // namespace oravela
