#include "features/documents/widgets/medication_search_field.h"

#include "core/api/prescription/prescription_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/fields/completion_list_placement.h"
#include "features/documents/models/medication_suggestions.h"
#include "features/documents/widgets/medication_suggestion_delegate.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QListView>
#include <QStandardItemModel>

namespace oravela {

MedicationSearchField::MedicationSearchField(Picked onPicked, QWidget* parent)
    : QLineEdit(parent)
    , m_onPicked(std::move(onPicked))
    , m_pause(std::chrono::milliseconds(250))
    , m_model(new QStandardItemModel(this))
    , m_completer(new QCompleter(m_model, this))
{
    setObjectName(QStringLiteral("medicationSearchField"));
    setPlaceholderText(QStringLiteral("Comece a escrever e escolha"));
    setAccessibleName(QStringLiteral("Medicamento"));
    // The list is already the answer; the completer only shows it and takes the pick.
    m_completer->setWidget(this);
    CompletionListPlacement::keepInView(m_completer);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(6);
    QAbstractItemView* popup = m_completer->popup();
    popup->setObjectName(QStringLiteral("medicationSuggestions"));
    popup->setItemDelegate(new MedicationSuggestionDelegate(popup));
    popup->setMaximumWidth(560);
    popup->setMaximumHeight(280);
    // Rows wrap their texts: their heights follow the list's width.
    if (auto* list = qobject_cast<QListView*>(popup))
        list->setResizeMode(QListView::Adjust);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        const int row = index.row();
        if (row >= 0 && row < m_offered.size())
            pick(m_offered.at(row));
    });
    connect(this, &QLineEdit::textEdited, this, &MedicationSearchField::typed);
}

MedicationSearchField::~MedicationSearchField() = default;

void MedicationSearchField::typed(const QString& text)
{
    const QString query = text.trimmed();
    if (!m_pickedName.isEmpty() && query == m_pickedName) {
        m_pause.cancel();
        offer({});
        return;
    }
    if (query.size() < medicationSearchMinLength) {
        m_pause.cancel();
        offer({});
        return;
    }
    if (query == m_lastQuery) {
        m_pause.cancel();
        offer(m_lastResults);
        return;
    }
    // Only the query of the last keystroke of a burst reaches the service.
    m_pause.call([this, query] { search(query); });
}

void MedicationSearchField::search(QString query)
{
    if (!isVisible())
        return;
    whileAlive(
        this, readProvider(prescriptionApiProvider).medicationSuggestions(query),
        [this, query](JsonList suggestions) {
            m_lastQuery = query;
            m_lastResults = suggestions;
            // The user typed on while it was asked: kept for that query, but not offered for this text.
            if (text().trimmed() == query)
                offer(m_lastResults);
        },
        // A failed search offers nothing and says nothing; the next different query tries again.
        [this, query](std::exception_ptr) {
            if (text().trimmed() == query)
                offer({});
        });
}

void MedicationSearchField::offer(const JsonList& suggestions)
{
    m_offered = hasFocus() ? suggestions : JsonList {};
    m_model->clear();
    for (const QJsonObject& suggestion : std::as_const(m_offered)) {
        auto* item = new QStandardItem(readText(suggestion, u"name"));
        item->setData(medicationSuggestionSubtitle(suggestion), MedicationSuggestionDelegate::subtitleRole);
        item->setData(
            medicationSuggestionOrigin(suggestion).value_or(QString()), MedicationSuggestionDelegate::originRole);
        m_model->appendRow(item);
    }
    if (m_offered.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete(QRect(0, 0, std::min(width() + 120, 560), height()));
    fitPopupToRows();
}

// Qt sizes the list by its first row; rows that wrap are of other heights, so it takes their sum (up to its
// maximum, then it scrolls).
void MedicationSearchField::fitPopupToRows()
{
    QAbstractItemView* popup = m_completer->popup();
    if (!popup->isVisible())
        return;
    int height = popup->frameWidth() * 2;
    for (int row = 0; row < m_model->rowCount(); ++row)
        height += popup->sizeHintForRow(row);
    height = std::min(height, popup->maximumHeight());
    if (height != popup->height())
        popup->resize(popup->width(), height);
}

void MedicationSearchField::pick(const QJsonObject& suggestion)
{
    const QString name = readText(suggestion, u"name");
    m_pickedName = name.trimmed();
    m_pause.cancel();
    offer({});
    setText(name);
    setCursorPosition(int(name.size()));
    if (m_onPicked)
        m_onPicked(suggestion);
}

void MedicationSearchField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The pop-up takes no focus of its own; any other focus ends the offer.
    if (!m_completer->popup()->isVisible())
        m_offered.clear();
}

} // namespace oravela

#include "moc_medication_search_field.cpp"
