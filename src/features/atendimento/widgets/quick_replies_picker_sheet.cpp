/*
 * Shows a searchable list of ready messages in a dialog and reports the one picked. The
 * constructor builds three stacked pages (no messages at all, no match, the list) and wires the
 * search field to `showQuery`, which stores the query, refills the model and chooses the page. The
 * delegate paints each row only from the roles that `showQuery` fills in. A click or activation
 * passes just a row number to `pickRow`, which filters the items again with the stored query.
 * Model rows and filtered items must therefore keep the same order.
 */
#include "features/atendimento/widgets/quick_replies_picker_sheet.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/widgets/inbox_sheet_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Starts above Qt::UserRole so that these keys stay clear of the roles Qt uses itself.
enum QuickReplyRole { titleRole = Qt::UserRole + 1, categoryRole, previewRole, fileRole };

// A ready message's row: a media mark, the title, the category in the primary colour, two lines of text.
class QuickReplyRowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Height is 10 px of padding above and below plus one text line for the title, two for the
    // preview and one more when there is a category. With a 16 px line that gives 84 with a
    // category and 68 without. It has to agree with the insets and line steps in `paint`, or rows
    // are clipped or gain a gap.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int line = option.fontMetrics.height();
        const bool category = !index.data(categoryRole).toString().isEmpty();
        return { option.rect.width(), 20 + line * (category ? 4 : 3) };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, appColors().sage50);
        // The separator is drawn on the full row rectangle, before the insets, so it runs from
        // edge to edge.
        painter->setPen(appColors().borderSoft);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        QRect box = option.rect.adjusted(16, 10, -16, -10);
        const int line = option.fontMetrics.height();
        if (index.data(fileRole).toBool()) {
            // The icon is never taller than 18 px nor than the title line, and is centred on that
            // line: a 24 px line gives an 18 px icon moved down by 3. The text then starts 24 px
            // further right, for the category and preview too.
            const int size = qMin(line, 18);
            painter->drawPixmap(box.left(), box.top() + (line - size) / 2,
                appIconPixmap(AppIconKind::image, appColors().inkMuted, size));
            box.setLeft(box.left() + 24);
        }
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(appColors().ink);
        // Measured with the bold font the title is drawn in; the regular font's metrics could let
        // a title run past the box.
        const QString title
            = QFontMetrics(bold).elidedText(index.data(titleRole).toString(), Qt::ElideRight, box.width());
        painter->drawText(QRect(box.left(), box.top(), box.width(), line), Qt::AlignLeft, title);
        int top = box.top() + line;
        const QString category = index.data(categoryRole).toString();
        // Without a category `top` stays put, so the preview moves up into its place, which is the
        // line `sizeHint` leaves out.
        if (!category.isEmpty()) {
            QFont small = scaledFont(option.font, 0.85, 9);
            small.setWeight(QFont::DemiBold);
            painter->setFont(small);
            painter->setPen(appColors().sage600);
            painter->drawText(QRect(box.left(), top, box.width(), line), Qt::AlignLeft, category);
            top += line;
        }
        painter->setFont(option.font);
        painter->setPen(appColors().inkMuted);
        // Two whole lines, the second cut with "…": a wrapped drawText clipped the second line's underscores.
        const QString preview = index.data(previewRole).toString().simplified();
        paintBoardCardText(*painter, QRect(box.left(), top, box.width(), line * 2), preview, option.font, 2);
        painter->restore();
    }
};

QLabel* quickReplyMutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The no-match label repeats what the user typed. Plain text keeps typed markup from being
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("muted"));
    return label;
}

} // namespace

// The stacked body is made before the no-match label and the list because both take it as their
// parent; initialisation follows the order of the fields in the class, so that order matters.
QuickRepliesPickerSheet::QuickRepliesPickerSheet(JsonList items, QWidget* parent)
    : AppDialog(parent)
    , m_items(std::move(items))
    , m_search(new QLineEdit(this))
    , m_body(new QStackedWidget(this))
    , m_noMatch(quickReplyMutedLabel(QString(), m_body))
    , m_list(new QListView(m_body))
    , m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("quickRepliesPickerSheet"));
    // Sizes come from the parent's window, or from 1024 x 700 without one. That fallback gives a
    // width of 640, a height of 360 (half would be 350, below the minimum) and a maximum height of
    // 595.
    const QRect screen = parent && parent->window() ? parent->window()->geometry() : QRect(0, 0, 1024, 700);
    resize(qMin(640, screen.width() - 32), qMax(360, int(screen.height() * 0.5)));
    setMaximumHeight(int(screen.height() * 0.85));
    QVBoxLayout* layout = inboxSheetColumn(this, QStringLiteral("Mensagens prontas"));
    m_search->setPlaceholderText(QStringLiteral("Buscar mensagem..."));
    ignoreForUnsavedChanges(m_search);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    layout->addWidget(m_search);
    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(quickReplyMutedLabel(QStringLiteral("Você ainda não tem mensagens prontas."), empty));
    QPushButton* create = makeFilledButton(QStringLiteral("Criar mensagem pronta"), empty);
    create->setIcon(appIcon(AppIconKind::add, Qt::white, 18));
    connect(create, &QPushButton::clicked, this, [this] {
        // Closes as rejected, since no message was chosen, and before the signal, so whatever the
        // listener opens does not compete with this sheet.
        reject();
        Q_EMIT createRequested();
    });
    emptyColumn->addWidget(create, 0, Qt::AlignCenter);
    emptyColumn->addStretch();
    // The order of these additions sets the page numbers `showQuery` uses: 0 for no messages, 1
    // for no match, 2 for the list.
    m_body->addWidget(empty);
    m_body->addWidget(m_noMatch);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new QuickReplyRowDelegate(m_list));
    m_list->setMouseTracking(true);
    // Standard items are editable by default; without this a double click would open a text editor
    // over the row.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { pickRow(index.row()); });
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);
    connect(m_search, &QLineEdit::textChanged, this, &QuickRepliesPickerSheet::showQuery);
    // The field starts empty and sends no change signal for that, so the first fill and the first
    // page choice are made by hand.
    showQuery(QString());
    m_search->setFocus();
}

JsonList QuickRepliesPickerSheet::visibleItems() const { return visibleQuickReplies(m_items, m_query); }

void QuickRepliesPickerSheet::showQuery(const QString& query)
{
    // Stored before filtering, because `visibleItems` reads the field and not the argument.
    m_query = query;
    const JsonList visible = visibleItems();
    m_model->clear();
    for (const QJsonObject& item : visible) {
        // The title is set twice: as the display text, which Qt's type-to-find in lists reads, and
        // under the role the delegate paints.
        auto* row = new QStandardItem(readText(item, u"title"));
        row->setData(readText(item, u"title"), titleRole);
        row->setData(readText(item, u"category"), categoryRole);
        const QString caption = readText(item, u"media_caption");
        // A media caption takes precedence over the body; the body shows only when the caption is
        // empty.
        row->setData(caption.isEmpty() ? readText(item, u"body") : caption, previewRole);
        row->setData(quickReplyHasFile(item), fileRole);
        m_model->appendRow(row);
    }
    // The whole collection is tested before the filtered one, so a user without any message gets
    // the offer to create one even after typing a query.
    if (m_items.isEmpty()) {
        m_body->setCurrentIndex(0);
    } else if (visible.isEmpty()) {
        m_noMatch->setText(QStringLiteral("Nenhuma mensagem encontrada para \"%1\".").arg(query));
        m_body->setCurrentIndex(1);
    } else {
        m_body->setCurrentIndex(2);
    }
}

// An invalid index has row -1 and falls out at the range check, as does a row past the end of the
// filtered list.
void QuickRepliesPickerSheet::pickRow(int row)
{
    const JsonList visible = visibleItems();
    if (row < 0 || row >= visible.size())
        return;
    const QJsonObject item = visible.at(row);
    accept();
    Q_EMIT picked(item);
}

} // namespace oravela
