/*
 * A search field that asks a source for options while the user types and lists them under the
 * input. An edit goes from typed() through the pause to search(), whose answer reaches offer(),
 * and a picked row ends in choose(). m_latestQuery ties an answer to the text it was asked for;
 * clearing it makes answers still on their way count for nothing. m_committed is the text of the
 * accepted value, and the input returns to it when focus leaves without a choice. m_offered and
 * the model's rows are filled together in the same order, so a row number finds its option.
 */
#include "features/convenios/widgets/tiss_search_field.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/completion_list_placement.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace oravela {

namespace {

// offer() stores the second line under this role and the delegate reads it back, for the height as
// well as for the drawing.
constexpr int tissOptionSubtitleRole = Qt::UserRole + 1;

// An option's title and, under it, its second line in small muted type.
class TissOptionDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        // With the text emptied the style draws only the row's background and selection; the two
        // lines are then painted over it by hand.
        shown.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &shown, painter, option.widget);
        const QRect box = option.rect.adjusted(12, 4, -12, -4);
        const QString subtitle = index.data(tissOptionSubtitleRole).toString();
        // The view uses one painter for its rows, so the font and pen set here must not carry over
        // to the next one.
        painter->save();
        painter->setPen(appColors().ink);
        const QFontMetrics title(option.font);
        painter->drawText(QRect(box.left(), box.top(), box.width(), title.height()), Qt::AlignLeft | Qt::AlignVCenter,
            title.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, box.width()));
        if (!subtitle.isEmpty()) {
            const QFont small = scaledFont(option.font, 0.88);
            painter->setFont(small);
            painter->setPen(appColors().inkMuted);
            const QFontMetrics smallMetrics(small);
            painter->drawText(QRect(box.left(), box.top() + title.height(), box.width(), smallMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(subtitle, Qt::ElideRight, box.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The height has to fit what paint() draws: with a 16 px font height, two lines take 42 px
        // and one takes 26, of which 8 are the top and bottom margins.
        const int lines = index.data(tissOptionSubtitleRole).toString().isEmpty() ? 1 : 2;
        return { 320, QFontMetrics(option.font).height() * lines + 10 };
    }
};

} // namespace

TissSearchField::TissSearchField(TissSearchOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_pause(searchPause)
    , m_input(new QLineEdit(this))
    , m_model(new QStandardItemModel(this))
    , m_completer(new QCompleter(m_model, this))
{
    setObjectName(QStringLiteral("tissSearchField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_input->setObjectName(QStringLiteral("tissSearchInput"));
    m_input->setPlaceholderText(m_options.hint);
    m_input->setAccessibleName(m_options.label.isEmpty() ? m_options.hint : m_options.label);
    if (m_options.dense)
        m_input->setProperty("dense", true);
    m_frame = new AppFieldFrame(m_options.label, m_input, this);
    if (!m_options.helper.isEmpty())
        m_frame->setHelperText(m_options.helper, 2);
    layout->addWidget(m_frame);

    m_searchIcon = m_input->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::TrailingPosition);
    m_clear = m_input->addAction(themedIcon(u"close", appColors().inkMuted), QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Limpar"));
    m_clear->setObjectName(QStringLiteral("tissSearchClear"));
    connect(m_clear, &QAction::triggered, this, &TissSearchField::clear);
    refreshTrailing();

    // The answer is the list already; the completer only shows it and takes the choice.
    m_completer->setWidget(m_input);
    CompletionListPlacement::keepInView(m_completer);
    // The source has already done the matching. A filtering mode would compare the titles with the
    // typed text again and hide options found by anything else.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    QAbstractItemView* popup = m_completer->popup();
    popup->setObjectName(QStringLiteral("tissSearchOptions"));
    popup->setItemDelegate(new TissOptionDelegate(popup));
    popup->setMaximumWidth(560);
    popup->setMaximumHeight(320);
    // The bounds check matters because losing focus empties m_offered while the model keeps its
    // rows.
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        const int row = index.row();
        if (row >= 0 && row < m_offered.size())
            choose(m_offered.at(row));
    });
    // textEdited fires for the user's edits and not for setText(), so choosing, clearing or
    // setting a value starts no search.
    connect(m_input, &QLineEdit::textEdited, this, &TissSearchField::typed);
    m_input->installEventFilter(this);
}

TissSearchField::~TissSearchField() = default;

void TissSearchField::setValueText(const QString& text)
{
    if (text == m_valueText)
        return;
    m_valueText = text;
    m_committed = text;
    // Text being typed is not overwritten. The new value already sits in m_committed, and the
    // focus-out branch of eventFilter() writes it into the input later.
    if (!m_input->hasFocus())
        m_input->setText(text);
    refreshTrailing();
}

void TissSearchField::setErrorText(const QString& error) { m_frame->setErrorText(error); }

void TissSearchField::typed(const QString& text)
{
    const QString query = text.trimmed();
    // The length is taken after trimming, so " a " counts as one character and asks nothing. Text
    // back at the accepted value needs no search either.
    if (query.size() < 2 || text == m_committed) {
        m_latestQuery.clear();
        m_pause.cancel();
        offer({});
        return;
    }
    // Set before the pause, so older answers are outdated at once: after "ana" becomes "anab", the
    // answer for "ana" fails the comparison and is dropped.
    m_latestQuery = query;
    m_pause.call([this, query] { search(query); });
}

void TissSearchField::search(QString query)
{
    // The field may have been hidden or its query replaced during the pause, and a search function
    // may not have been given at all.
    if (!isVisible() || query != m_latestQuery || !m_options.search)
        return;
    whileAlive(
        this, m_options.search(query),
        [this, query](JsonList options) {
            // Typing went on while the source was asked: the answer no longer fits the field.
            if (query == m_latestQuery)
                offer(options);
        },
        // A failed search offers nothing and says nothing; the next keystroke asks again.
        [this, query](std::exception_ptr) {
            if (query == m_latestQuery)
                offer({});
        });
}

void TissSearchField::offer(const JsonList& options)
{
    // An answer that arrives after focus has moved on is treated as empty, so the list does not
    // open for a field no longer in use.
    m_offered = m_input->hasFocus() ? options : JsonList {};
    m_model->clear();
    for (const QJsonObject& option : std::as_const(m_offered)) {
        auto* item = new QStandardItem(m_options.optionLabel ? m_options.optionLabel(option) : QString());
        if (m_options.optionSubtitle)
            item->setData(m_options.optionSubtitle(option), tissOptionSubtitleRole);
        m_model->appendRow(item);
    }
    if (m_offered.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    // The width follows the input between 320 and 560 px: an input of 200 gives 320, one of 400
    // stays 400, one of 900 gives 560.
    m_completer->complete(QRect(0, 0, std::min(std::max(m_input->width(), 320), 560), m_input->height()));
}

void TissSearchField::choose(const QJsonObject& offered)
{
    // The option may be one of the list this clears.
    const QJsonObject option = offered;
    // The field may show a different text than the list did; without a selectedLabel it takes the
    // option's title.
    const QString text = m_options.selectedLabel ? m_options.selectedLabel(option)
        : m_options.optionLabel                  ? m_options.optionLabel(option)
                                                 : QString();
    m_latestQuery.clear();
    m_pause.cancel();
    offer({});
    // m_committed is set before refreshTrailing(), which reads it, and the signal goes last so
    // that receivers find the field settled.
    m_committed = text;
    m_input->setText(text);
    refreshTrailing();
    Q_EMIT selected(option);
}

void TissSearchField::clear()
{
    m_latestQuery.clear();
    m_pause.cancel();
    offer({});
    m_committed.clear();
    m_input->clear();
    refreshTrailing();
    Q_EMIT cleared();
}

void TissSearchField::refreshTrailing()
{
    // Decided by the accepted value, not by the typed text: a half-typed query in a field without
    // a value keeps the search icon. The Enter shortcut in eventFilter() depends on this
    // visibility too.
    const bool clearable = m_options.clearable && !m_committed.isEmpty();
    m_clear->setVisible(clearable);
    m_searchIcon->setVisible(!clearable);
}

bool TissSearchField::eventFilter(QObject* watched, QEvent* event)
{
    // The clear button takes no focus: Enter on an emptied field clears the value from the keyboard.
    if (watched == m_input && event->type() == QEvent::KeyPress && m_clear->isVisible()
        && m_input->text().trimmed().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            clear();
            // Returning true consumes the key, so neither the input nor a surrounding dialog
            // reacts to this Enter.
            return true;
        }
    }
    // The option list takes no focus of its own; any other focus leaves the field.
    if (watched == m_input && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving drops the pending query and any unfinished text: with "Ana" accepted and "An"
        // typed, the input shows "Ana" again and no signal is sent.
        m_latestQuery.clear();
        m_pause.cancel();
        m_offered.clear();
        m_completer->popup()->hide();
        if (m_input->text() != m_committed)
            m_input->setText(m_committed);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_tiss_search_field.cpp"
