#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppTabBar;

// The financial page's "Convênios": guides, batches and the summary by insurer. Switching tabs builds the
// section anew, which reads its list again.
class InsuranceBillingTab : public QWidget
{
    Q_OBJECT

public:
    explicit InsuranceBillingTab(QWidget* parent = nullptr);
    ~InsuranceBillingTab() override;

    AppTabBar* tabs() const { return m_tabs; }
    // The section shown now.
    QWidget* section() const { return m_section; }
    void showSection(int index);

private:
    AppTabBar* m_tabs = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_section;
};

} // namespace oravela
