#pragma once

#include "features/print_templates/models/print_template_layout.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabBar;
class ClockTimer;
class LayoutControls;

// The document template's four editing tabs ("Layout", "Cabeçalho", "Conteúdo", "Rodapé"). Every
// control writes the builder's layout at once and tells `changed`; `imageChanged` tells which image was
// picked or removed.
class PrintTemplateTabs : public QWidget
{
    Q_OBJECT

public:
    PrintTemplateTabs(PrintTemplateLayout& layout, bool storageEnabled, std::function<void()> changed,
        std::function<void(const QString& image)> imageChanged, QWidget* parent = nullptr);
    ~PrintTemplateTabs() override;

    int currentTab() const;
    void setCurrentTab(int index);
    // Opens the tab of a tapped preview section and brings its group into view; unknown names do nothing.
    void reveal(const QString& section);
    QWidget* anchor(const QString& name) const { return m_anchors.value(name); }
    QScrollArea* scrollOf(int tab) const { return m_scrolls.value(tab); }
    LayoutControls* controls() const { return m_controls; }

private:
    QVBoxLayout* addTab(QWidget* pages);
    QWidget* groupTitle(
        const QString& label, QStringView icon, const QString& help = {}, const QString& anchorName = {});
    // An information icon that shows `help` when clicked.
    QWidget* helpIcon(const QString& help, QWidget* parent);
    QWidget* imagePicker(const QString& key, const QString& empty, const QString& accessible);
    QWidget* imageAdjustments(const QString& image);
    QWidget* sideBySide(QWidget* first, QWidget* second);
    void buildLayoutTab(QVBoxLayout* column);
    void buildWatermarkGroup(QVBoxLayout* column);
    void buildHeaderTab(QVBoxLayout* column);
    void buildContentTab(QVBoxLayout* column);
    void buildValidationGroup(QVBoxLayout* column);
    void buildFooterTab(QVBoxLayout* column);

    PrintTemplateLayout& m_layout;
    bool m_storageEnabled = false;
    std::function<void(const QString&)> m_imageChanged;
    LayoutControls* m_controls = nullptr;
    AppTabBar* m_tabBar = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<QScrollArea*> m_scrolls;
    QHash<QString, QWidget*> m_anchors;
    std::unique_ptr<ClockTimer> m_helpDelay;
};

} // namespace oravela
