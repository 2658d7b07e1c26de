/*
 * Gives the diary's dialogs what they share: a single load on first show, a row of buttons that
 * begins with "Fechar", and a stacked body sized to the window. A dialog takes its pages from
 * makeDiaryDialogBody(), adds its own content after them and switches between them itself. Its
 * load() starts from showEvent() and can await several reads through settledList(), checking the
 * shared failure slot once they have all ended.
 */
#include "features/medical_records/widgets/diary_dialog_parts.h"

#include "core/async/while_alive.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/loading_state.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

namespace oravela {

namespace {

// What the title, the buttons and the margins of a form dialog take.
constexpr int dialogFrameHeight = 190;
constexpr int smallestContentHeight = 240;

// With 440 wanted and a dialog height of 500, 310 is left after the frame and is returned. A
// dialog height of 400 leaves 210, which is raised to 240.
int contentHeightFor(const QWidget* context, int wanted)
{
    const QWidget* window = dialogParentFor(const_cast<QWidget*>(context));
    if (!window)
        return wanted;
    const double available = DialogMetrics::dialogHeight(window->height(), window->width()) - double(dialogFrameHeight);
    return available >= double(wanted) ? wanted : std::max(smallestContentHeight, int(available));
}

} // namespace

void DiaryDialog::showEvent(QShowEvent* event)
{
    AppFormDialog::showEvent(event);
    // A show event comes again whenever a hidden dialog is shown, so the flag is set before load()
    // starts and keeps later ones from reading again.
    if (m_started)
        return;
    m_started = true;
    whileAlive(this, load(), [] {});
}

void DiaryDialog::setCloseAnd(QPushButton* main) { setCloseAnd(QList<QPushButton*> { main }); }

void DiaryDialog::setCloseAnd(QList<QPushButton*> others)
{
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    others.prepend(close);
    setActions(others);
}

// The order in which pages are added is their index, and the dialogs switch by these numbers:
// their own first page must be added next to become page 2.
DiaryDialogBody makeDiaryDialogBody(QWidget* context, QWidget* parent, int wanted)
{
    DiaryDialogBody body;
    body.pages = new QStackedWidget(parent);
    body.pages->setFixedHeight(contentHeightFor(context, wanted));
    body.pages->addWidget(LoadingState::spinner(body.pages));
    body.message = makeWrappedLabel(QString(), body.pages);
    body.message->setAlignment(Qt::AlignCenter);
    body.pages->addWidget(body.message);
    return body;
}

// The empty list returned after a failure looks like a truly empty one, so callers must test
// `*failure` before they trust any of the lists.
QCoro::Task<JsonList> settledList(QCoro::Task<JsonList> read, std::shared_ptr<std::exception_ptr> failure)
{
    try {
        JsonList list = co_await std::move(read);
        co_return list;
    } catch (...) {
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return JsonList();
}

QPushButton* makeDiarySendButton(QWidget* parent)
{
    QPushButton* send = makeFilledButton(QStringLiteral("Enviar"), parent);
    send->setIcon(appIcon(AppIconKind::send, Qt::white, 18));
    new BusyButtonIcon(send, Qt::white);
    return send;
}

void showDiarySending(QPushButton* send, bool sending)
{
    // The busy icon is looked up among the button's direct children, so callers need to keep only
    // the button. One without such a child is left as it is.
    if (auto* busy = send->findChild<BusyButtonIcon*>(QString(), Qt::FindDirectChildrenOnly))
        busy->setBusy(sending);
}

} // namespace oravela

#include "moc_diary_dialog_parts.cpp"
