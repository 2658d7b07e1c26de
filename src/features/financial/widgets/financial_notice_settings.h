#pragma once

#include <QHash>
#include <QJsonObject>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppSwitch;

// The "Notificações" settings: which financial notices the clinic gets and how many days ahead. Nothing is
// sent until "Salvar"; a configuration that did not load cannot be saved over.
class FinancialNoticeSettings : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialNoticeSettings(QWidget* parent = nullptr);

    // What the newest load found; `loaded` false when the configuration could not be read.
    void setConfig(const QJsonObject& pricingConfig, bool loaded);
    QPushButton* saveButton() const { return m_save; }
    QLineEdit* daysField() const { return m_days; }
    AppSwitch* switchFor(const QString& key) const { return m_switches.value(key); }

signals:
    // The saved preferences, for the page's copy of the pricing configuration.
    void saved(const QJsonObject& preferences);

private:
    QWidget* buildCard(const QString& title, const QList<std::pair<QString, QString>>& switches, QWidget* extra);
    void save();

    QHash<QString, AppSwitch*> m_switches;
    QLineEdit* m_days;
    QPushButton* m_save;
    QLabel* m_blocked;
    bool m_saving = false;
};

} // namespace oravela
