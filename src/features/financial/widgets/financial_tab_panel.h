#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabBar;

// A tab bar over the body of the chosen tab, with a place at the bar's right and one between the bar and
// the body. Tabs are looked up by key, so a tab that is not offered simply is not there.
class FinancialTabPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialTabPanel(QWidget* parent = nullptr);

    void addTab(const QString& key, const QString& label, QWidget* body);
    // The parent to build a tab's body in, before addTab: a tree moved to another parent is styled again.
    QWidget* bodyParent() const;
    void setTrailing(QWidget* trailing);
    void setBetween(QWidget* between);
    // False when no tab has the key.
    bool setCurrentKey(const QString& key);
    void setCurrentIndex(int index);
    QString currentKey() const;
    int currentIndex() const;
    QWidget* body(const QString& key) const;
    AppTabBar* bar() const;
    void setVisible(bool visible) override;

signals:
    void currentChanged(const QString& key);

protected:
    bool event(QEvent* event) override;

private:
    void show(int index);
    void syncBar() const;

    QStringList m_keys;
    QStringList m_labels;
    AppTabBar* m_bar;
    QHBoxLayout* m_barRow;
    QVBoxLayout* m_layout;
    QStackedWidget* m_stack;
    // Tabs added since the bar last took them.
    mutable bool m_barStale = false;
    bool m_polished = false;
};

} // namespace oravela
