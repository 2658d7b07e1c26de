/*
 * Shows a patient's waiting post-visits as a box of rows that hides itself when there are none.
 * Each load is a coroutine that fetches the summaries, stores them and calls render(), which
 * rebuilds all rows. It runs once on construction and again whenever the treatment plans change,
 * so several loads can overlap; two counters decide which answers may still be shown.
 */
#include "features/post_visit/post_visit_ready_hint.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/post_visit/models/post_visit_rules.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

class PostVisitReadyHint : public QFrame
{
public:
    PostVisitReadyHint(QString patientId, QWidget* parent)
        : QFrame(parent)
        , m_patientId(std::move(patientId))
    {
        setObjectName(QStringLiteral("postVisitReadyHint"));
        setStyleSheet(QStringLiteral("#postVisitReadyHint { background: %1; border-radius: 10px; }")
                          .arg(appColors().sage50.name()));
        m_rows = new QVBoxLayout(this);
        m_rows->setContentsMargins(12, 8, 12, 8);
        // Hidden until an answer brings something to show, so no empty box appears while the first
        // load runs.
        hide();
        // Approvals made on the plans tab change what waits here.
        connect(&readProvider(treatmentPlansChangedProvider), &Notifier::changed, this, [this] { load(); });
        load();
    }

private:
    // Nobody awaits this task, so failures have to end inside it.
    QCoro::Task<> load()
    {
        // The widget can be destroyed while the request is out. The pointer lives in the coroutine
        // and turns null then, so it must be tested before any member is touched after co_await.
        const QPointer<QWidget> self(this);
        // A late answer of an earlier load never replaces a newer one.
        const int ticket = ++m_loads;
        try {
            auto asked = readProvider(patientRecordApiProvider).getPatientPostVisits(m_patientId);
            JsonList summaries = co_await std::move(asked);
            // Compares with the newest answer shown, not the newest load started. If load 2
            // answers first, m_shownLoad becomes 2 and the answer to 1 is dropped; if 1 answers
            // first it is shown until 2 arrives, and it stays if 2 fails.
            if (!self || ticket < m_shownLoad)
                co_return;
            m_shownLoad = ticket;
            m_summaries = std::move(summaries);
            render();
        } catch (...) {
            // A hint that cannot be read simply keeps what it showed.
        }
    }

    void render()
    {
        emptyLayout(m_rows);
        // With no summaries left the whole box disappears, not just its rows.
        setVisible(!m_summaries.isEmpty());
        for (const QJsonObject& summary : std::as_const(m_summaries)) {
            auto* row = new QWidget(this);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* icon = new QLabel(row);
            icon->setPixmap(iconPixmap(u"assignment_turned_in", appColors().sage700, 18));
            line->addWidget(icon);
            line->addWidget(makeWrappedLabel(post_visit::describe(summary), row), 1);
            QPushButton* check = makeTextButton(QStringLiteral("Conferir"), row);
            // Copied into the click handler as text, because a later load replaces m_summaries.
            const QString session = jsonIdAsString(summary.value(u"session_id")).value_or(QString());
            connect(check, &QPushButton::clicked, this, [this, session] {
                // The patient id goes into the path and the session id into the query, each with
                // its own encoding, so that special characters in them cannot break the route.
                readProvider(appRouterProvider)
                    .go(QStringLiteral("/pacientes/") + encodePathSegment(m_patientId)
                        + QStringLiteral("/prontuario?tab=gravacoes&gravacao=") + encodeQueryComponent(session)
                        + QStringLiteral("&aba=pos-consulta"));
            });
            line->addWidget(check);
            m_rows->addWidget(row);
        }
    }

    QString m_patientId;
    JsonList m_summaries;
    int m_loads = 0;
    int m_shownLoad = 0;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace

QWidget* createPostVisitReadyHint(const QString& patientId, QWidget* parent)
{
    return new PostVisitReadyHint(patientId, parent);
}

} // namespace oravela
