#pragma once

#include "features/settings/settings_tab_registry.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabChipBar;
class ClinicBrandingSection;
class AppLinkCard;
class WristbandSettingsTab;

// The "impressoes" tab: a chip bar over two sections. "Modelos" holds the clinic's "Identidade visual" in a
// panel that opens on demand, then the print-template list the owning feature hands in; "Pulseiras e
// etiquetas" holds the wristband templates. `initialSection` "pulseiras" opens the wristband section.
class PrintSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PrintSettingsTab(
        std::optional<QString> initialSection, const PrintTabParts& parts = {}, QWidget* parent = nullptr);
    ~PrintSettingsTab() override;

    bool isBrandingOpen() const;
    // The branding section once the panel was first opened.
    ClinicBrandingSection* branding() const;
    WristbandSettingsTab* wristbands() const { return m_wristbands; }
    QWidget* templates() const { return m_templates; }
    const std::optional<QString>& initialSection() const { return m_initialSection; }
    // "modelos" or "pulseiras".
    QString section() const { return m_section; }
    void showSection(const QString& section);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBrandingPanel(QWidget* parent);
    // A page of the tab, its content to be built in its viewport.
    QScrollArea* scrollArea();
    void toggleBranding();

    std::optional<QString> m_initialSection;
    QString m_section;
    AppTabChipBar* m_chips = nullptr;
    QStackedWidget* m_pages = nullptr;
    AppLinkCard* m_brandingToggle = nullptr;
    QWidget* m_brandingHolder = nullptr;
    QPointer<ClinicBrandingSection> m_branding;
    QWidget* m_templates = nullptr;
    WristbandSettingsTab* m_wristbands = nullptr;
    bool m_laidOut = false;
};

} // namespace oravela
