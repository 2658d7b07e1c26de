#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

class AppSwitchRow;

// The WhatsApp Business label synchronisation of one number, for the numbers the service offers it to. The
// switch shows the record's stored value: it moves once the reload brings the updated record, and stays put
// after a refused save. One save at a time.
class BusinessLabelsSwitch : public QWidget
{
    Q_OBJECT

public:
    BusinessLabelsSwitch(
        QJsonObject instanceRecord, bool canEdit, std::function<QCoro::Task<>()> onReload, QWidget* parent = nullptr);

    bool isSaving() const { return m_saving; }
    AppSwitchRow* row() const { return m_row; }

private:
    QCoro::Task<> toggle(bool value);
    void redraw();

    QJsonObject m_record;
    bool m_canEdit;
    std::function<QCoro::Task<>()> m_onReload;
    bool m_saving = false;
    AppSwitchRow* m_row = nullptr;
};

} // namespace oravela
