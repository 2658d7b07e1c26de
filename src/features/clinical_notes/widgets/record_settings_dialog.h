#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QStackedWidget;

namespace oravela {

class AppTabBar;

// "Configurações do prontuário": the clinic's record settings, one tab per subject; each tab loads and
// saves its own settings.
class RecordSettingsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("record_settings");

    RecordSettingsDialog(QWidget* context, QString patientId);

    AppTabBar* tabs() const { return m_tabs; }
    QStackedWidget* pages() const { return m_pages; }
    // Shows the tab of this label; false when there is none.
    bool showTab(const QString& label);

private:
    QWidget* actionPage(const QString& icon, const QString& label, const QString& name, const QString& explanation,
        const std::function<void()>& action);
    QWidget* aiPage();
    QWidget* formsPage();
    QWidget* treatmentPage();

    QString m_patientId;
    AppTabBar* m_tabs;
    QStackedWidget* m_pages;
};

} // namespace oravela
