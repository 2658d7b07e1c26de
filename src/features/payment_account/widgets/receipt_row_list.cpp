/*
 * Shows JSON records as painted rows in a QListView and turns a click or the Enter key into one
 * signal that carries the record itself. The model holds the records, the delegate draws them and
 * reports the button that was hit, and both ways of triggering end in actionTriggered, so a
 * receiver gets no model index. What a row says is computed from its record by content.row, which
 * also feeds the title column and the choice of the default action.
 */
#include "features/payment_account/widgets/receipt_row_list.h"

#include "core/widgets/data/card_list_view.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/list_content_fit.h"

#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

namespace oravela {

namespace {

QJsonObject receiptListRecord(const QModelIndex& index)
{
    return index.data(JsonRecordModel::RecordRole).toJsonObject();
}

} // namespace

ReceiptRowList::ReceiptRowList(ReceiptRowContent content, QWidget* parent)
    : QWidget(parent)
    , m_model(new JsonRecordModel(this))
    , m_view(new QListView(this))
    , m_delegate(new ReceiptRowDelegate(content, m_view))
    , m_fit(new ListContentFit(m_view, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The title is what the row is called, for the list's accessibility and searches.
    DataColumn title;
    // The reader keeps its own copy of the row function, because the constructor's parameter is
    // gone by the time the model calls it.
    title.reader = [row = content.row](const QJsonObject& record) { return QVariant(row(record).title); };
    m_model->setColumns({ title });

    m_view->setObjectName(QStringLiteral("receiptRowView"));
    setUpCardListView(m_view);
    // With uniform sizes QListView measures one item and reuses its size, which is right only when
    // fixedLines gives the rows one height.
    m_view->setUniformItemSizes(content.fixedLines > 0);
    m_view->setMouseTracking(true);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->installEventFilter(this);
    m_fit->setEnabled(true);
    connect(
        m_delegate, &ReceiptRowDelegate::actionTriggered, this, [this](const QModelIndex& index, const QString& key) {
            Q_EMIT actionTriggered(receiptListRecord(index), key);
        });
}

ReceiptRowList::~ReceiptRowList() = default;

void ReceiptRowList::setRecords(JsonList records)
{
    // The page draws every block again after each answer: a list it hands back unchanged (the same shared
    // data) is only repainted, not reset and measured again.
    const JsonList& shown = m_model->records();
    // A copy of a list of 12 records shares its data and passes this test; 12 equal records built
    // anew do not, and reset the model. The repaint is still needed, since content.row may
    // describe the same record differently, for example once amounts are hidden.
    if (records.size() == shown.size() && records.constData() == shown.constData()) {
        m_view->viewport()->update();
        return;
    }
    m_model->setRecords(std::move(records));
    setVisible(!m_model->records().isEmpty());
}

const JsonList& ReceiptRowList::records() const { return m_model->records(); }

ReceiptRow ReceiptRowList::rowAt(int row) const { return m_delegate->content().row(m_model->record(row)); }

std::optional<QPoint> ReceiptRowList::actionPoint(int row, const QString& key) const
{
    const std::optional<QRect> rect = m_delegate->actionRect(m_model->index(row, 0), key);
    return rect ? std::optional(rect->center()) : std::nullopt;
}

// An icon button counts only if it is both shown and enabled for this record, so a disabled first
// button passes the turn to the next one. A row with nothing to run emits nothing.
void ReceiptRowList::runDefaultAction(const QModelIndex& index)
{
    const QJsonObject record = receiptListRecord(index);
    const ReceiptRowContent& content = m_delegate->content();
    if (!content.row(record).textAction.isEmpty()) {
        Q_EMIT actionTriggered(record, content.textActionKey);
        return;
    }
    for (const RecordAction& action : content.actions) {
        if (action.isShownFor(record) && action.isEnabledFor(record)) {
            Q_EMIT actionTriggered(record, action.key);
            return;
        }
    }
}

bool ReceiptRowList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
            runDefaultAction(m_view->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_receipt_row_list.cpp"
