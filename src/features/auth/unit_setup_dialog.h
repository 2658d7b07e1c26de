#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/auth/unit_setup_settings.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QStackedWidget;

namespace oravela {

class AppTabBar;
class UnitDuplicateTab;
class UnitTeamTab;

// The settings of one clinic unit: duplication and sharing links in one tab, the team's access in the
// other. Every control saves at once; the dialog answers whether anything was saved.
class UnitSetupDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("unit_setup");

    UnitSetupDialog(QWidget* context, const UnitSetupSettings& settings);

    bool changed() const { return m_changed; }
    bool isSaving() const;

    void reject() override;

private:
    void markChanged() { m_changed = true; }
    void updateCloseButton();

    bool m_changed = false;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    UnitDuplicateTab* m_duplicateTab = nullptr;
    UnitTeamTab* m_teamTab = nullptr;
    QPushButton* m_closeButton = nullptr;
};

// Opens the dialog; answers whether something was saved, or nothing when it was dismissed with nothing
// saved (or went away with its window).
QCoro::Task<std::optional<bool>> showUnitSetupDialog(QPointer<QWidget> context, UnitSetupSettings settings);

} // namespace oravela
