/*
 * Lists the tags and lets the user create, edit or delete them. The constructor starts the first
 * load, and a finished form or deletion starts another, so the rows are rebuilt from the service's
 * answer and not patched in place. Both load() and its answer end in redraw(), which picks the
 * error, the waiting state or the rows from m_tags alone. The deletion is a coroutine that may
 * outlast the dialog, so it looks again whether the dialog still exists each time it resumes.
 */
#include "features/crm/widgets/crm_tags_dialog.h"

#include "core/api/crm/crm_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/badge_tone.h"
#include "core/utils/color_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/widgets/crm_list_body.h"
#include "features/crm/widgets/crm_tag_form_dialog.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

CrmTagsDialog::CrmTagsDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
    , m_body(new CrmListBody(QStringLiteral("Nenhuma etiqueta cadastrada.")))
{
    setObjectName(QStringLiteral("crmTagsDialog"));
    setWindowTitle(QStringLiteral("Gerenciar etiquetas"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 400)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Gerenciar etiquetas")));
    m_body->setFixedHeight(360);
    column->addWidget(m_body);
    connect(m_body, &CrmListBody::retryRequested, this, &CrmTagsDialog::load);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    QPushButton* create = makeFilledButton(QStringLiteral("Nova etiqueta"));
    create->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(create, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    column->addWidget(new DialogActions({ close, create }));
    load();
}

void CrmTagsDialog::load()
{
    // The guard covers only the making of the request. The optional carries the task out of that
    // block, so it can be moved into loadInto once the guard has ended.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(crmApiProvider).getCrmTags());
    }
    loadInto(this, m_tags, std::move(*task), [this](std::exception_ptr error) {
        if (error)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar etiquetas"), error));
        redraw();
    });
    // Drawn at once and not only on the answer: a first load has no value yet, so the waiting
    // state shows in the meantime.
    redraw();
}

void CrmTagsDialog::redraw()
{
    // The error takes the body only when there is nothing to list. If a reload fails while an
    // earlier list is still held, the rows are drawn again and the notice from load() is the only
    // sign of the failure.
    if (m_tags.status() == LoadStatus::failed && !m_tags.hasValue()) {
        m_body->showError(QStringLiteral("Não foi possível carregar as etiquetas."));
        return;
    }
    if (!m_tags.hasValue()) {
        m_body->showLoading();
        return;
    }
    QList<QWidget*> rows;
    for (const QJsonObject& tag : *m_tags.value())
        rows.append(tagRow(tag));
    m_body->showRows(rows);
}

QWidget* CrmTagsDialog::tagRow(const QJsonObject& tag)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("crmTagRow"));
    // eventFilter() receives just the watched object, so the row carries its record as a property
    // and is recognised by its object name. Both strings must match the ones used there.
    row->setProperty("crmTag", tag);
    row->setCursor(Qt::PointingHandCursor);
    row->installEventFilter(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    // A colour that cannot be parsed leaves the badge without its icon; the name is shown either
    // way.
    const std::optional<QColor> color = tryParseHexColor(readText(tag, u"color").trimmed());
    auto* badge = new AppBadge(
        readText(tag, u"name"), BadgeTone::neutral, color ? appIcon(AppIconKind::sell, *color, 14) : QIcon(), row);
    line->addWidget(badge);
    line->addStretch(1);
    auto* edit = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar"), row, 18, 32);
    // This local name hides the member function remove(), which is why the lambda below calls it
    // through this->.
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), row, 18, 32);
    remove->setIconName(QStringLiteral("delete"));
    line->addWidget(edit);
    line->addWidget(remove);
    // The record is captured by value, since the reference passed to tagRow() points into a list
    // that a later load may replace.
    connect(edit, &AppIconButton::clicked, this, [this, tag] { openForm(tag); });
    // Off while its question is open and its deletion travels: a second press would delete it twice.
    connect(remove, &AppIconButton::clicked, this,
        [this, remove, tag] { runWithButtonOff(this, remove, this->remove(tag)); });
    return row;
}

bool CrmTagsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The row acts on release, and only if the left button is let go inside it. In a row 40 high,
    // a release at y = 55 after dragging away is passed on and opens nothing. Position and rect
    // are both in the row's own coordinates, so they compare directly.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == u"crmTagRow") {
        const auto* release = static_cast<QMouseEvent*>(event);
        auto* row = static_cast<QWidget*>(watched);
        if (release->button() == Qt::LeftButton && row->rect().contains(release->position().toPoint())) {
            openForm(row->property("crmTag").toJsonObject());
            return true;
        }
    }
    return AppDialog::eventFilter(watched, event);
}

// No record means a new tag. The form's answerLost() pointer is shared and taken before the form
// runs, so it can still be read after the form is gone.
void CrmTagsDialog::openForm(std::optional<QJsonObject> editing)
{
    auto* form = new CrmTagFormDialog(this, std::move(editing));
    // A form left after a lost answer may have stored the tag: the list is read again either way.
    whileAlive(this, runFormDialog(form, CrmTagFormDialog::dialogKey, form->answerLost()), [this](FormDialogEnd end) {
        if (end != FormDialogEnd::left)
            load();
    });
}

// The record is taken by value because the coroutine goes on after its caller has returned, when a
// reference might no longer be valid.
QCoro::Task<> CrmTagsDialog::remove(QJsonObject tag)
{
    const QPointer<CrmTagsDialog> self(this);
    ConfirmOptions question;
    question.title = QStringLiteral("Excluir etiqueta");
    question.message = QStringLiteral("Excluir a etiqueta \"") + readText(tag, u"name") + QStringLiteral("\"?");
    question.confirmLabel = QStringLiteral("Excluir");
    question.destructive = true;
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    // The dialog may have been destroyed while the question was open, so self is tested before any
    // member is touched.
    if (!self || !confirmed)
        co_return;
    const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
    try {
        std::optional<QCoro::Task<void>> deleting;
        {
            // The guard ends before the wait below, so it does not stay in force while other code
            // runs during the deletion.
            const RequestOwnerGuard owner(this);
            deleting.emplace(readProvider(crmApiProvider).deleteCrmTag(id));
        }
        co_await std::move(*deleting);
    } catch (...) {
        // With the dialog gone there is no parent for a notice and no list to reload, so the error
        // ends here.
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao excluir etiqueta"), error));
        // The tag may be gone though the answer was lost: the list shows what the service keeps.
        if (isOutcomeUnknown(error))
            load();
        co_return;
    }
    if (self)
        load();
}

// The dialog's answer is dropped: a caller that awaits this learns only that the dialog has
// closed.
QCoro::Task<> showCrmTagsDialog(QWidget* context)
{
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(new CrmTagsDialog(context), QString());
    co_await std::move(asking);
}

} // namespace oravela

#include "moc_crm_tags_dialog.cpp"
