/*
 * Keeps a list of tickable rows in a standard item model and tells its owner about ticks and
 * preview requests by row id. Ticks reach the owner through the model's itemChanged signal, which
 * also fires for the list's own edits, so those run with m_quiet set. The preview and badge modes
 * each install their own delegate and wrapping, so the one set last decides how rows look.
 */
#include "features/medical_records/widgets/diary_check_list.h"

#include "features/medical_records/widgets/diary_badge_row_delegate.h"
#include "features/medical_records/widgets/diary_preview_row_delegate.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStandardItemModel>

namespace oravela {

namespace {

// The id and badge travel in the item's data under these roles; the delegates and signals read
// them from there.
constexpr int checkIdRole = Qt::UserRole + 1;
constexpr int checkBadgeRole = Qt::UserRole + 2;

} // namespace

DiaryCheckList::DiaryCheckList(QWidget* parent)
    : QListView(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setWordWrap(true);
    setUniformItemSizes(false);
    setSpacing(2);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    // itemChanged covers any change of an item, not just its tick, so an edit made without m_quiet
    // would be told as a tick.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (m_quiet)
            return;
        Q_EMIT checkChanged(item->data(checkIdRole).toString(), item->checkState() == Qt::Checked);
    });
}

void DiaryCheckList::setRows(const QList<DiaryCheckRow>& rows)
{
    // Restores the former value on leaving, so nesting works: setTicksEnabled below sets the flag
    // again and puts back true, and the outer rollback then puts back false.
    const QScopedValueRollback quiet(m_quiet, true);
    m_model->clear();
    for (const DiaryCheckRow& row : rows) {
        // Title and subtitle share one text split by a line break, so textAt returns both.
        auto* item = new QStandardItem(row.subtitle.isEmpty() ? row.title : row.title + u'\n' + row.subtitle);
        item->setData(row.id, checkIdRole);
        item->setData(row.badge, checkBadgeRole);
        item->setToolTip(row.title);
        item->setEditable(false);
        item->setCheckable(true);
        item->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        item->setEnabled(true);
        m_model->appendRow(item);
    }
    // New items start checkable; this applies the current lock, so rows replaced during a send
    // stay locked.
    setTicksEnabled(m_ticksEnabled);
}

int DiaryCheckList::rowCount() const { return m_model->rowCount(); }

// The row must exist: this and the three getters below use the item without a null test.
QString DiaryCheckList::idAt(int row) const { return m_model->item(row)->data(checkIdRole).toString(); }

QString DiaryCheckList::textAt(int row) const { return m_model->item(row)->text(); }

QString DiaryCheckList::badgeAt(int row) const { return m_model->item(row)->data(checkBadgeRole).toString(); }

bool DiaryCheckList::isChecked(int row) const { return m_model->item(row)->checkState() == Qt::Checked; }

void DiaryCheckList::setChecked(int row, bool checked)
{
    QStandardItem* item = m_model->item(row);
    // A row out of range gives a null item and is ignored, as is any row while the ticks are
    // locked. Setting the state it already has changes nothing and sends no signal.
    if (item && item->isCheckable())
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void DiaryCheckList::clearCheck(const QString& id)
{
    const QScopedValueRollback quiet(m_quiet, true);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Works on locked rows too, since the state is set without asking whether the item is
        // checkable.
        if (idAt(row) == id)
            m_model->item(row)->setCheckState(Qt::Unchecked);
    }
}

void DiaryCheckList::setTicksEnabled(bool enabled)
{
    m_ticksEnabled = enabled;
    const QScopedValueRollback quiet(m_quiet, true);
    // Only the flag changes: the item keeps its check state, so ticks are still there when
    // unlocked.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row)->setCheckable(enabled);
}

void DiaryCheckList::setPreviewable()
{
    m_previewable = true;
    auto* rows = new DiaryPreviewRowDelegate(this);
    // The delegate knows only the index, so the id is looked up here before the request is sent
    // on.
    connect(rows, &DiaryPreviewRowDelegate::previewClicked, this,
        [this](const QModelIndex& index) { Q_EMIT previewRequested(index.data(checkIdRole).toString()); });
    setItemDelegate(rows);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
}

void DiaryCheckList::setBadged()
{
    setItemDelegate(new DiaryBadgeRowDelegate(checkBadgeRole, this));
    // Names wrap within the list's width rather than running off sideways.
    setWordWrap(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSpacing(0);
}

void DiaryCheckList::keyPressEvent(QKeyEvent* event)
{
    // The eye is painted in the row: from the keyboard, Enter previews the current row (Space ticks it).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is taken only with previews on and a current row; otherwise the list view handles the
    // key as usual.
    if (m_previewable && enter && currentIndex().isValid()) {
        Q_EMIT previewRequested(currentId());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

QRect DiaryCheckList::previewRect(int row) const
{
    // Uses the delegate's own geometry, so the result follows where the eye is drawn as the list
    // scrolls.
    return DiaryPreviewRowDelegate::eyeRect(visualRect(m_model->index(row, 0)));
}

QString DiaryCheckList::currentId() const
{
    // No current row gives an empty id.
    return currentIndex().isValid() ? currentIndex().data(checkIdRole).toString() : QString();
}

} // namespace oravela

#include "moc_diary_check_list.cpp"
