#pragma once

#include "features/clinical_notes/widgets/record_settings_tab.h"

#include <QHash>
#include <QJsonObject>

class QCheckBox;

namespace oravela {

class AppSwitch;
class AppTabBar;

// The treatment plan report's options for the patient's layout and the internal one; "Salvar" sends the
// layout of the tab shown.
class ReportLayoutTab : public RecordSettingsTab
{
    Q_OBJECT

public:
    explicit ReportLayoutTab(QWidget* parent = nullptr);

    AppTabBar* layoutTabs() const { return m_layoutTabs; }
    QString currentLayout() const;
    QJsonObject currentOptions() const { return m_layouts.value(currentLayout()).toObject(); }
    void setOption(const QString& key, bool on);
    // Puts `widget` under the options, in their scrolling column (ownership taken).
    void addBelowOptions(QWidget* widget);

Q_SIGNALS:
    // The options of the layout shown, after each change and tab switch.
    void optionsShown(const QJsonObject& options);

protected:
    QCoro::Task<> fetch() override;
    QCoro::Task<> send() override;
    QString savedNotice() const override;
    QString loadFailureContext() const override { return QStringLiteral("Não foi possível carregar"); }

private:
    void buildSections();
    void showLayout();

    QJsonObject m_layouts;
    AppTabBar* m_layoutTabs;
    QHash<QString, AppSwitch*> m_parts;
    QHash<QString, QCheckBox*> m_boxes;
    QHash<QString, QString> m_partOf;
};

} // namespace oravela
