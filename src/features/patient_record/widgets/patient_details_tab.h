#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppSurfaceCard;
struct PatientSheetField;

// The read-only registration sheet of the record's first tab: labelled boxes in sections, the clinic's
// custom fields, tags, notes and the registration date. Two columns below 960 px, three from there.
class PatientDetailsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientDetailsTab(QWidget* parent = nullptr);

    void setPatient(const QJsonObject& patient, const JsonList& customFields);
    // The insurance cards block of another module, drawn inside the sheet after "Convênio e origem"
    // (ownership taken); the sheet's redraws carry it over.
    void setInsuranceSection(QWidget* section);
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QString masked(const QString& key, const QString& value) const;
    QWidget* section(const QString& title, const QList<PatientSheetField>& fields, int columns, QWidget* parent) const;
    void addTags(QVBoxLayout* column, QWidget* parent) const;

    QJsonObject m_patient;
    JsonList m_customFields;
    AppSurfaceCard* m_card = nullptr;
    QPointer<QWidget> m_insurance;
    QVBoxLayout* m_inner = nullptr;
    int m_columns = 0;
};

} // namespace oravela
