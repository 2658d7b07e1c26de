/*
 * Builds a dialog with one button per clinic, fits it to the screen when it is shown, and carries
 * out the switch that follows the answer. The coroutine at the end takes the clinics and the
 * current one from the session, waits for the dialog, then for two confirmations, and only then
 * asks the session to switch. The context is a guarded pointer and is tested again after each
 * wait, because the widget can be destroyed meanwhile.
 */
#include "features/auth/choose_clinic_dialog.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_placement.h"
#include "core/widgets/floating_dock/confirm_closing_floating_editors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/transparent_scroll_area.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording/recording_session_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace oravela {

namespace {

constexpr int chooseClinicWidth = 360;

// A missing or unreadable id becomes empty text, which showChooseClinicDialog() takes as no
// choice, so such a row closes the dialog without a switch.
QString chooseClinicIdOf(const QJsonObject& clinic) { return jsonIdAsString(clinic.value(u"id")).value_or(QString()); }

} // namespace

ChooseClinicDialog::ChooseClinicDialog(QWidget* context, const JsonList& clinics, const QString& currentClinicId)
    : AppDialog(dialogParentFor(context))
    , m_rows(makeTransparentScrollArea(new QWidget, QStringLiteral("chooseClinicRows"), this))
{
    setObjectName(QStringLiteral("chooseClinicDialog"));
    const QString title = QStringLiteral("Qual clínica você quer abrir?");
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(4);
    column->addWidget(new AppDialogTitle(title, this));
    column->addSpacing(8);
    const AppColorsExt& colors = appColors();
    // As tall as its rows, scrolling once they are more than the screen holds.
    m_rows->setFixedWidth(chooseClinicWidth);
    QWidget* rows = m_rows->widget();
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(4);
    for (const QJsonObject& clinic : clinics) {
        const QString id = chooseClinicIdOf(clinic);
        QPushButton* row = makeTextButton(plainButtonText(readText(clinic, u"name", QStringLiteral("Clínica"))), rows);
        row->setIcon(themedIcon(QStringLiteral("store"), colors.inkSoft));
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 10px 12px; }"));
        if (id == currentClinicId) {
            // The check sits at the row's end.
            auto* check = new QLabel(row);
            check->setPixmap(iconPixmap(u"check_circle", colors.sage600, 20));
            // The layout sits on the button itself: the stretch pushes the check to the right, and
            // the 12 pixel margin matches the row's own side padding.
            auto* inner = new QHBoxLayout(row);
            inner->setContentsMargins(0, 0, 12, 0);
            inner->addStretch();
            inner->addWidget(check);
            // The check is only a picture, so assistive tools get the same fact as text.
            row->setAccessibleDescription(QStringLiteral("atual"));
        }
        // The id is captured by value, since the loop's variable is gone by the time of a click.
        connect(row, &QPushButton::clicked, this, [this, id] { closeWith(id); });
        // Enter takes the clinic the keyboard is on, not the dialog's default.
        new EnterKeyClick(row);
        rowColumn->addWidget(row);
    }
    // Keeps the rows together at the top when the area is taller than they need.
    rowColumn->addStretch();
    column->addWidget(m_rows, 1);
}

void ChooseClinicDialog::showEvent(QShowEvent* event)
{
    // Every row when the screen holds them; else as many as it does, the rest under the scroll bar.
    ensurePolished();
    // A minimum left by an earlier show would count in the layout's hint but not in the area's
    // own, and so inflate the chrome computed next.
    m_rows->setMinimumHeight(0);
    // What the dialog needs besides the rows: with a layout hint of 300 and an area hint of 200,
    // the chrome is 100.
    const int chrome = layout()->sizeHint().height() - m_rows->sizeHint().height();
    const int frame = frameGeometry().height() - height();
    const QRect screen = DialogPlacement::availableFor(this);
    const int rowsHeight = m_rows->widget()->sizeHint().height();
    // With a screen of 700, a frame of 30 and a chrome of 90, rows of 800 get 580 and scroll,
    // while rows of 300 get their 300. The lower bound of 0 covers a screen too small even for the
    // chrome, and an empty screen rectangle sets no limit.
    m_rows->setMinimumHeight(
        screen.isEmpty() ? rowsHeight : std::max(0, std::min(rowsHeight, screen.height() - frame - chrome)));
    AppDialog::showEvent(event);
}

QCoro::Task<void> showChooseClinicDialog(QPointer<QWidget> context)
{
    if (!context)
        co_return;
    // This reference is held across the waits, so it is used again only after the context has been
    // found alive.
    AuthNotifier& auth = readProvider(authProvider);
    const QString current
        = jsonIdAsString(auth.user().value_or(QJsonObject()).value(u"current_tenant_id")).value_or(QString());
    auto* dialog = new ChooseClinicDialog(context, auth.tenants(), current);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, ChooseClinicDialog::dialogKey);
    // Closed because the window went away (logout, the end of a run): the session may be gone with it.
    if (!context)
        co_return;
    // Cleared before the answer is looked at, so that dismissing the dialog also ends the asking.
    auth.clearAskClinicOnLogin();
    const QString chosen = answer ? answer->toString() : QString();
    // Empty text stands for a dismissed dialog as well as a clinic without an id. Picking the
    // current clinic stops here too, before anything is asked about editors or a recording.
    if (chosen.isEmpty() || chosen == current)
        co_return;
    // Floating editors belong to the clinic they were written in: the shell closes them after the switch.
    const bool leave = co_await confirmClosingFloatingEditors(context);
    if (!leave || !context)
        co_return;
    // Comes after the editors were agreed to, and a refusal at either step leaves the session in
    // its present clinic.
    const bool recordingFinished = co_await finishRecordingBeforeLeaving(context);
    if (!recordingFinished || !context)
        co_return;
    const bool switched = co_await auth.switchTenant(chosen);
    if (!switched && context)
        AppNotice::error(
            context, auth.error().isEmpty() ? QStringLiteral("Não foi possível trocar de clínica.") : auth.error());
}

} // namespace oravela

#include "moc_choose_clinic_dialog.cpp"
