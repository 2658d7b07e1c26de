#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravela {

class AppSegmentedBar;
class AppSelectField;
class PatientPickerField;
class PatientTextField;
struct PatientFormValues;

// Who referred the patient: another patient, a partnership or a free name. Switching the kind hides the
// other inputs without clearing them.
class PatientReferralBlock : public QWidget
{
    Q_OBJECT

public:
    explicit PatientReferralBlock(QWidget* parent);

    void setPartnerships(const JsonList& partnerships);
    void setManage(std::function<void()> onManage, bool enabled);
    void write(const PatientFormValues& values);
    void read(PatientFormValues& values) const;

    QWidget* segment(const QString& type) const;
    QLineEdit* note() const;

private:
    void setType(const std::optional<QString>& type);

    AppSegmentedBar* m_segments;
    PatientPickerField* m_patient;
    AppSelectField* m_partnership;
    PatientTextField* m_note;
    std::optional<QString> m_type;
    std::optional<QString> m_partnershipId;
};

} // namespace oravela
