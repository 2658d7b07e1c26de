/*
 * Draws the answers a form received as rows of one list view and reports a request to put an
 * answer on a patient's record. A delegate wraps and paints the texts, and its size hints come
 * from a height cache keyed by answer id and valid for one row width. Painting, measuring and hit
 * testing share one calculation of the button's rectangle, so a change to the row's layout must
 * keep them in step. The list widget holds the full set of answers and moves them into the model
 * in batches as the scroll bar nears its end. Clicks and Enter leave through the same signal,
 * carrying the whole record.
 */
#include "features/marketing/widgets/form_response_list.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/marketing/models/marketing_form_fields.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int responsePadding = 12;
constexpr int responseLinkHeight = 28;
constexpr int responseLineGap = 2;

QJsonObject responseAt(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

// A name or an address wraps rather than losing its end; an address without spaces breaks anywhere.
constexpr int responseNameFlags = Qt::AlignLeft | Qt::TextWordWrap;
constexpr int responseEmailFlags = Qt::AlignLeft | Qt::TextWrapAnywhere;

// The rectangle is 100000 high so that only the width makes the text wrap, and the result covers
// all the wrapped lines. A width below 1 is raised to 1, as a narrow row less its padding could
// come out at zero or below.
int wrappedHeight(const QFont& font, int width, int flags, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), 100000), flags, text).height();
}

} // namespace

QString formResponseName(const QJsonObject& response)
{
    return readText(response, u"respondent_name", QStringLiteral("Sem nome"));
}

QString formResponseLinkLabel(const QJsonObject& response)
{
    // A missing or null patient counts as not linked. paint picks the icon by the same test, so
    // label and icon agree.
    const QJsonValue patient = response.value(u"patient");
    if (!patient.isObject())
        return QStringLiteral("Pôr na ficha do paciente");
    return QStringLiteral("Na ficha de ") + readText(patient.toObject(), u"full_name") + QStringLiteral(" (trocar)");
}

// measuredHeight and paint both take their lines from here, which keeps the measured and painted
// rows in step. The texts "Idade" and "34" join as "Idade: 34".
QStringList formResponseLines(const QJsonObject& response)
{
    QStringList lines;
    for (const QJsonObject& answer : readList(response, u"answers"))
        lines.append(marketingValueText(answer.value(u"label")) + QStringLiteral(": ")
            + marketingValueText(answer.value(u"value")));
    return lines;
}

FormResponseDelegate::FormResponseDelegate(QListView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

// The floor of 160 keeps the measured text width at 136 or more (160 less 12 on both sides)
// however narrow the viewport is.
int FormResponseDelegate::rowWidth() const { return std::max(160, m_view->viewport()->width()); }

// Adds up what stands above the button: the padding, the wrapped name, the wrapped e-mail if it is
// a string, and a gap after each text. paint has to use the same sizes and gaps, or the button
// would overlap the texts. The row's height is not read, so measuredHeight can pass a row of
// height 0.
QRect FormResponseDelegate::linkRectIn(const QRect& row, const QJsonObject& response) const
{
    const QFont name = pixelFont(m_view->font(), 14, QFont::DemiBold);
    const QFont small = pixelFont(m_view->font(), 12);
    const int textWidth = row.width() - 2 * responsePadding;
    int top = row.top() + responsePadding
        + wrappedHeight(name, textWidth, responseNameFlags, formResponseName(response)) + responseLineGap;
    if (const QJsonValue email = response.value(u"respondent_email"); email.isString())
        top += wrappedHeight(small, textWidth, responseEmailFlags, email.toString()) + responseLineGap;
    // The 40 extra pixels hold the 28 that paint reserves for the icon and leave 12 spare. In a
    // row 472 wide, a label of 200 gives min(448, 240) = 240, of which the text gets 212. A label
    // too long for the row is capped here and elided in paint.
    const int width = std::min(row.width() - 2 * responsePadding,
        QFontMetrics(pixelFont(m_view->font(), 13, QFont::Medium)).horizontalAdvance(formResponseLinkLabel(response))
            + 40);
    return { row.left() + responsePadding - 4, top, width, responseLinkHeight };
}

QRect FormResponseDelegate::linkRect(const QModelIndex& index) const
{
    return linkRectIn(m_view->visualRect(index), responseAt(index));
}

QSize FormResponseDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QJsonObject response = responseAt(index);
    const QString id = response.value(u"id").toVariant().toString();
    // The texts wrap differently at another width, so a change drops every height. A scroll bar
    // that appears and narrows the viewport is enough.
    if (m_heightsWidth != rowWidth()) {
        m_heights.clear();
        m_heightsWidth = rowWidth();
    }
    // Answers without an id would share one cache entry, so they are measured at each call. The
    // width of 0 leaves the row's width to the view.
    if (id.isEmpty())
        return { 0, measuredHeight(response) };
    auto known = m_heights.constFind(id);
    if (known == m_heights.cend())
        known = m_heights.insert(id, measuredHeight(response));
    return { 0, *known };
}

int FormResponseDelegate::measuredHeight(const QJsonObject& response) const
{
    const QRect link = linkRectIn(QRect(0, 0, rowWidth(), 0), response);
    const QFontMetrics body(pixelFont(m_view->font(), 13));
    const int textWidth = rowWidth() - 2 * responsePadding;
    // QRect's bottom is top + height - 1, hence the + 1: a button at top 60 ends at 87, and the
    // lines start at 60 + 28 + 4 = 92. paint starts them at the same offset.
    int height = link.bottom() + 1 + 4;
    for (const QString& line : formResponseLines(response))
        height += body.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, line).height() + responseLineGap;
    return height + responsePadding;
}

void FormResponseDelegate::forgetHeights(const QString& responseId)
{
    // An empty id can stand for all answers because sizeHint stores no height under one.
    if (responseId.isEmpty())
        m_heights.clear();
    else
        m_heights.remove(responseId);
}

void FormResponseDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QJsonObject response = responseAt(index);
    const QRect row = option.rect;
    const int textWidth = row.width() - 2 * responsePadding;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    int top = row.top() + responsePadding;
    const QFont name = pixelFont(option.font, 14, QFont::DemiBold);
    painter->setFont(name);
    painter->setPen(colors.ink);
    const QString shownName = formResponseName(response);
    const int nameHeight = wrappedHeight(name, textWidth, responseNameFlags, shownName);
    painter->drawText(QRect(row.left() + responsePadding, top, textWidth, nameHeight), responseNameFlags, shownName);
    top += nameHeight + responseLineGap;
    if (const QJsonValue email = response.value(u"respondent_email"); email.isString()) {
        const QFont small = pixelFont(option.font, 12);
        painter->setFont(small);
        painter->setPen(colors.inkMuted);
        const int emailHeight = wrappedHeight(small, textWidth, responseEmailFlags, email.toString());
        painter->drawText(
            QRect(row.left() + responsePadding, top, textWidth, emailHeight), responseEmailFlags, email.toString());
    }
    // The e-mail's height was not added to top, because linkRectIn works out the whole offset from
    // the record again. The lines below then start from the button's bottom.
    const QRect link = linkRectIn(row, response);
    const QColor accent = currentAccent().primary;
    const bool linked = response.value(u"patient").isObject();
    painter->drawPixmap(QRect(link.left() + 6, link.center().y() - 8, 16, 16),
        iconPixmap(linked ? u"check" : u"person_add_alt", accent, 16, painter->device()->devicePixelRatioF()));
    painter->setFont(pixelFont(option.font, 13, QFont::Medium));
    painter->setPen(accent);
    painter->drawText(link.adjusted(28, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(formResponseLinkLabel(response), Qt::ElideRight, link.width() - 28));
    top = link.bottom() + 1 + 4;
    painter->setFont(pixelFont(option.font, 13));
    painter->setPen(colors.inkSoft);
    for (const QString& line : formResponseLines(response)) {
        const QRect area = painter->fontMetrics().boundingRect(
            QRect(row.left() + responsePadding, top, textWidth, 100000), Qt::TextWordWrap, line);
        painter->drawText(QRect(row.left() + responsePadding, top, textWidth, area.height()), Qt::TextWordWrap, line);
        top += area.height() + responseLineGap;
    }
    // The line parts two rows, so the last row in the model goes without one.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->setPen(QPen(colors.borderSoft, 1));
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    }
    painter->restore();
}

bool FormResponseDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton
        || !linkRectIn(option.rect, responseAt(index)).contains(mouse->position().toPoint()))
        return false;
    // The press is taken without effect and the signal waits for the release, so one click emits
    // it once.
    if (event->type() == QEvent::MouseButtonRelease)
        Q_EMIT linkClicked(index);
    return true;
}

FormResponseList::FormResponseList(QWidget* parent)
    : QWidget(parent)
    , m_model(new JsonRecordModel(this))
    , m_view(new QListView(this))
    , m_delegate(new FormResponseDelegate(m_view))
{
    setObjectName(QStringLiteral("formResponseList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The column reads as the respondent's name, but the delegate does not use it: it paints from
    // the whole record under RecordRole.
    DataColumn name;
    name.reader = [](const QJsonObject& response) { return QVariant(formResponseName(response)); };
    m_model->setColumns({ name });
    m_view->setObjectName(QStringLiteral("formResponseListView"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Pixel scrolling makes the bar count in pixels, which showMoreNearEnd relies on when it
    // compares the bar's value with the viewport's height.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resize lays the rows out again, so sizeHint sees the new width and measures the wrapped
    // texts anew.
    m_view->setResizeMode(QListView::Adjust);
    // Laid out in one pass: a list laid out in batches paints no row until its last batch is placed.
    m_view->setModel(m_model);
    // A view does not own its delegate; this one has the view as its parent and is deleted with
    // it.
    m_view->setItemDelegate(m_delegate);
    m_view->setMouseTracking(true);
    connect(m_delegate, &FormResponseDelegate::linkClicked, this,
        [this](const QModelIndex& index) { Q_EMIT linkRequested(responseAt(index)); });
    m_view->installEventFilter(this);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &FormResponseList::showMoreNearEnd);
    // A taller window shows more of the list: looked at once the new range is set.
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &FormResponseList::showMoreNearEnd,
        Qt::QueuedConnection);
}

bool FormResponseList::eventFilter(QObject* watched, QEvent* event)
{
    // Queued because the filter runs before the view has handled its own show event.
    if (watched == m_view && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &FormResponseList::showMoreNearEnd, Qt::QueuedConnection);
    // Enter on the answer the keyboard reached does what its record button does.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the keypad's. Returning true ends the key press here,
        // so it does not go on to the view or the widgets around it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
            Q_EMIT linkRequested(responseAt(m_view->currentIndex()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// With 150 answers the model holds 60, then 120, then 150: the last batch is whatever remains.
constexpr qsizetype responsesAtOnce = 60;

} // namespace

void FormResponseList::setResponses(JsonList responses)
{
    m_responses = std::move(responses);
    m_shown = std::min(m_responses.size(), responsesAtOnce);
    // Dropped before the model changes, so that a layout the new records bring on cannot reuse the
    // height of an earlier text under the same id.
    m_delegate->forgetHeights();
    m_model->setRecords(m_responses.first(m_shown));
    QMetaObject::invokeMethod(this, &FormResponseList::showMoreNearEnd, Qt::QueuedConnection);
}

void FormResponseList::showMoreNearEnd()
{
    // A hidden list has no height to fill yet: it would take every answer at once. It looks again when shown.
    if (!m_view->isVisible())
        return;
    const QScrollBar* bar = m_view->verticalScrollBar();
    // Adds batches until two viewport heights of rows lie below the visible part, or none are
    // left. With a viewport of 400 and a maximum of 5000, that starts at a value of 4200. A list
    // too short to scroll has a maximum of 0, and 0 >= -800 lets it grow.
    while (m_shown < m_responses.size() && bar->value() >= bar->maximum() - 2 * m_view->viewport()->height()) {
        const qsizetype count = std::min(responsesAtOnce, m_responses.size() - m_shown);
        m_model->appendRecords(m_responses.sliced(m_shown, count));
        // Counted before the layout, which may move the bar and call this method again. The layout
        // must stay inside the loop: it updates the bar's maximum, and with a stale one the loop
        // would go on to add all the answers.
        m_shown += count;
        m_view->doItemsLayout();
    }
}

void FormResponseList::setPatient(const QString& responseId, const std::optional<QJsonObject>& patient)
{
    const std::optional<int> row = m_model->rowOfId(responseId);
    if (!row)
        return;
    // Only the model's copy changes. m_responses hands each answer over once and does not read it
    // again, so the two may differ afterwards.
    QJsonObject response = m_model->record(*row);
    if (patient)
        response.insert(QStringLiteral("patient"), *patient);
    else
        response.remove(QStringLiteral("patient"));
    m_model->replaceRecord(response);
    m_delegate->forgetHeights(responseId);
    m_view->doItemsLayout();
}

QRect FormResponseList::linkRect(int row) const
{
    // Rows count the answers shown so far; one outside them gets a null rectangle.
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_delegate->linkRect(m_model->index(row, 0));
}

} // namespace oravela

#include "moc_form_response_list.cpp"
