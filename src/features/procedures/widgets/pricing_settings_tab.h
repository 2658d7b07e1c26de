#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class BusyButtonIcon;
class PageScaffold;
class SaveAction;

// The clinic's default tax and structural cost per minute, which every margin reads, and the way to the
// card machines' fees in the financial settings. Nothing is saved before the stored values were read.
class PricingSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PricingSettingsTab(QWidget* parent = nullptr);

    const LoadState<QJsonObject>& state() const { return m_state; }
    void load();
    void save();

private:
    QWidget* buildBody();
    QWidget* buildFeesLink(QWidget* parent);
    void redraw();

    LoadState<QJsonObject> m_state;
    PageScaffold* m_scaffold = nullptr;
    QLineEdit* m_tax = nullptr;
    QLineEdit* m_cost = nullptr;
    QLabel* m_hour = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
    bool m_saving = false;
};

} // namespace oravela
