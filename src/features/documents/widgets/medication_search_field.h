#pragma once

#include "core/json/json_read.h"
#include "core/time/debouncer.h"

#include <QLineEdit>

#include <functional>

class QCompleter;
class QStandardItemModel;

namespace oravela {

// The name field of a medication line. A pause in typing looks the text up among the service's medication
// suggestions (templates, the clinic's list, earlier prescriptions), shown in a pop-up with their usual
// dosage and origin; a pick goes whole to `onPicked`. Each line gets a field of its own.
class MedicationSearchField : public QLineEdit
{
    Q_OBJECT

public:
    using Picked = std::function<void(const QJsonObject& suggestion)>;

    explicit MedicationSearchField(Picked onPicked, QWidget* parent = nullptr);
    ~MedicationSearchField() override;

    // What the pop-up lists now (empty when it is closed).
    const JsonList& offered() const { return m_offered; }
    QCompleter* suggestionsPopup() const { return m_completer; }
    void pick(const QJsonObject& suggestion);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void typed(const QString& text);
    void search(QString query);
    void offer(const JsonList& suggestions);
    void fitPopupToRows();

    Picked m_onPicked;
    QString m_lastQuery;
    JsonList m_lastResults;
    QString m_pickedName;
    Debouncer m_pause;
    JsonList m_offered;
    QStandardItemModel* m_model;
    QCompleter* m_completer;
};

} // namespace oravela
