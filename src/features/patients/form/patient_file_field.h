#pragma once

#include "core/api/api_request.h"
#include "core/widgets/fields/app_field_frame.h"

#include <QJsonObject>

#include <optional>

class QPushButton;

namespace oravela {

class ElidedLabel;

// A custom field holding one document: shows which file is there, lets the user swap or drop it, and
// hands the choice to its owner, which uploads it together with the patient.
class PatientFileField : public AppFieldFrame
{
    Q_OBJECT

public:
    PatientFileField(const QString& label, bool required, bool canAttach, QWidget* parent);

    void setFile(const std::optional<PickedFile>& file);
    void setStoredFile(const std::optional<QJsonObject>& stored);
    void setEnabledForSaving(bool enabled);
    QString shownName() const;

Q_SIGNALS:
    void fileChanged(const std::optional<PickedFile>& file);

private:
    void pick();
    void redraw();

    bool m_canAttach;
    bool m_enabled = true;
    bool m_picking = false;
    ElidedLabel* m_name;
    QPushButton* m_pick;
    QPushButton* m_remove;
    std::optional<PickedFile> m_file;
    std::optional<QJsonObject> m_stored;
};

} // namespace oravela
