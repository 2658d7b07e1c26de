/*
 * Builds a dialog whose options are pressable cards and answers with the value of the pressed one.
 * Both constructors fix the dialog's width first, then add the cards and arrange them, because the
 * arrangement is chosen from that width. A press goes through closeWith(), which accepts the
 * dialog, and the coroutines at the end hand the stored value to the caller. The card form chooses
 * again between row and column when resized and sizes its own scroller; the list form stays a
 * column and leaves m_title and m_cardScroll null.
 */
#include "core/widgets/dialogs/app_choice_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/transparent_scroll_area.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int kDialogPadding = 24;
constexpr int kCardGap = 12;
constexpr int kMinCardWidth = 120;

// Stacks both labels in one parentless widget, which AppDialogTitle takes into its row. With a
// ready widget AppDialogTitle::text() answers an empty string, so the constructors set the window
// title from the plain string themselves.
QWidget* titleBlock(const QString& title, const QString& subtitle)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* titleLabel = new QLabel(title);
    titleLabel->setProperty("textRole", QStringLiteral("title"));
    titleLabel->setWordWrap(true);
    auto* subtitleLabel = new QLabel(subtitle);
    subtitleLabel->setProperty("textRole", QStringLiteral("muted"));
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setVisible(!subtitle.isEmpty());
    column->addWidget(titleLabel);
    column->addWidget(subtitleLabel);
    return block;
}

} // namespace

AppChoiceDialog::AppChoiceDialog(
    QWidget* context, const QList<AppChoiceOption>& options, const QString& subtitle, const QString& title)
    : AppDialog(dialogParentFor(context))
    , m_cardArea(new QWidget(this))
{
    setObjectName(QStringLiteral("appChoiceDialog"));
    setWindowTitle(title);
    const int width = int(DialogMetrics::dialogWidth(context, options.size() <= 2 ? 448 : 600));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDialogPadding, kDialogPadding, kDialogPadding, kDialogPadding);
    column->setSpacing(16);
    m_title = new AppDialogTitle(titleBlock(title, subtitle));
    column->addWidget(m_title);
    // A column of many cards (a list of suppliers to link) scrolls inside a low window instead of squeezing them.
    m_cardScroll = makeTransparentScrollArea(m_cardArea, QStringLiteral("appChoiceCards"), this);
    column->addWidget(m_cardScroll, 1);
    addCards(options);
    arrangeCards();
}

AppChoiceDialog::AppChoiceDialog(QWidget* context, const QList<AppChoiceOption>& options, const QString& subtitle,
    const QString& title, const AppChoiceListForm& listForm)
    : AppDialog(dialogParentFor(context))
    , m_cardArea(new QWidget)
    , m_listForm(true)
{
    setObjectName(QStringLiteral("appChoiceDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, listForm.width)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDialogPadding, kDialogPadding, kDialogPadding, kDialogPadding);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(titleBlock(title, subtitle)));
    // The rows scroll when the window is too low for them all.
    QScrollArea* scroll = makeTransparentScrollArea(m_cardArea, QStringLiteral("appChoiceRows"), this);
    if (!listForm.text.isEmpty()) {
        // arrangeCards() is what places this label above the rows, so it has to exist before that
        // call.
        m_text = new QLabel(listForm.text, m_cardArea);
        m_text->setObjectName(QStringLiteral("appChoiceText"));
        // Shown as written: by default a QLabel renders text that looks like markup.
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
    }
    column->addWidget(scroll, 1);
    addCards(options);
    for (AppChoiceCard* card : std::as_const(m_cards))
        card->setRowForm(true);
    arrangeCards();
    auto* cancel = makeTextButton(listForm.cancelLabel);
    // Reached from a button's click, AppDialog::reject() finds the button as its sender() and
    // drops changes without asking; a leave guard can still refuse.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(new DialogActions({ cancel }, this));
}

void AppChoiceDialog::addCards(const QList<AppChoiceOption>& options)
{
    for (const AppChoiceOption& option : options) {
        auto* card = new AppChoiceCard(option.icon, option.label, option.description, m_cardArea);
        if (option.tone)
            card->setTone(*option.tone);
        // The handler keeps its own copy: `option` refers into the caller's list, which may be
        // gone by the time of the click.
        const QVariant value = option.value;
        connect(card, &AppChoiceCard::clicked, this, [this, value] { closeWith(value); });
        m_cards.append(card);
    }
}

bool AppChoiceDialog::fitsInOneRow(int contentWidth, int optionCount)
{
    // In a dialog 600 px wide the content has 600 - 48 = 552 px: four cards ask for 480 and form a
    // row, five ask for 600 and form a column.
    return contentWidth >= kMinCardWidth * optionCount;
}

void AppChoiceDialog::arrangeCards()
{
    const int contentWidth = width() - 2 * kDialogPadding;
    const bool inRow = !m_listForm && fitsInOneRow(contentWidth, int(m_cards.size()));
    // m_inRow starts false, so without m_arranged a first call that chooses a column would return
    // with no layout built. Later calls rebuild only when the form flips.
    if (m_arranged && inRow == m_inRow)
        return;
    m_arranged = true;
    m_inRow = inRow;
    // A widget holds one layout at a time, so the old one must go before the new one is set.
    // Deleting it leaves the cards and the text alive, as they are children of m_cardArea.
    delete m_cardArea->layout();
    auto* layout = new QBoxLayout(inRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, m_cardArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_listForm ? 8 : kCardGap);
    if (m_text) {
        layout->addWidget(m_text);
        layout->addSpacing(8);
    }
    for (AppChoiceCard* card : m_cards)
        layout->addWidget(card, 1);
    fitCardScroll();
}

// The cards' scroller asks for all of them, up to the height the window leaves a dialog.
void AppChoiceDialog::fitCardScroll()
{
    // The list form ends here, so m_title, which is null there too, is not read below.
    if (!m_cardScroll || !m_cardArea->layout())
        return;
    const int width = this->width() - 2 * kDialogPadding;
    QLayout* cards = m_cardArea->layout();
    // Wrapped descriptions get taller as the cards get narrower, so the height is asked for the
    // actual content width.
    const int wanted = cards->hasHeightForWidth() ? cards->totalHeightForWidth(width) : cards->totalSizeHint().height();
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    int room = wanted;
    if (host) {
        // What surrounds the cards: both paddings, the column's spacing and the title. With a 50
        // px title that is 48 + 16 + 50 = 114, so a dialog allowed 500 px leaves 386: cards
        // wanting 460 scroll, cards wanting 300 get 300.
        const int chrome = 2 * kDialogPadding + 16 + m_title->sizeHint().height();
        room = std::max(0, int(DialogMetrics::dialogHeight(host->height(), host->width())) - chrome);
    }
    m_cardScroll->setMinimumHeight(std::min(wanted, room));
}

void AppChoiceDialog::resizeEvent(QResizeEvent* event)
{
    AppDialog::resizeEvent(event);
    arrangeCards();
    // arrangeCards() returns early while the form stays the same, yet a new width can wrap the
    // texts differently, so the height is measured again here.
    fitCardScroll();
}

QCoro::Task<std::optional<QVariant>> showAppChoiceDialog(
    QWidget* context, QList<AppChoiceOption> options, QString subtitle, QString title)
{
    co_return co_await runAppDialog(new AppChoiceDialog(context, options, subtitle, title), AppChoiceDialog::dialogKey);
}

QCoro::Task<std::optional<QVariant>> showAppChoiceList(
    QWidget* context, QList<AppChoiceOption> options, QString title, AppChoiceListForm listForm)
{
    auto* dialog = new AppChoiceDialog(context, options, QString(), title, listForm);
    const QString key = AppChoiceDialog::dialogKey;
    // A QCoro task starts running when called, so a queued answer is taken, or the dialog opened,
    // before the co_await below.
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, key);
    auto answer = co_await std::move(asking);
    co_return answer;
}

} // namespace oravela

#include "moc_app_choice_dialog.cpp"
