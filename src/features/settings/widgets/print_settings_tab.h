#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace oravela {

class ClinicBrandingSection;
class SettingsLinkCard;
class WristbandSettingsTab;

// The "impressoes" tab, in the small form the sections this feature owns need: the clinic's "Identidade
// visual" in a panel that opens on demand, and "Pulseiras e etiquetas". `initialSection` "pulseiras"
// brings the wristband section into view. The print-template list and its editor come with the print
// templates; they take this tab's place.
class PrintSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PrintSettingsTab(std::optional<QString> initialSection, QWidget* parent = nullptr);
    ~PrintSettingsTab() override;

    bool isBrandingOpen() const;
    // The branding section once the panel was first opened.
    ClinicBrandingSection* branding() const;
    WristbandSettingsTab* wristbands() const { return m_wristbands; }
    const std::optional<QString>& initialSection() const { return m_initialSection; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBrandingPanel(QWidget* parent);
    void toggleBranding();

    std::optional<QString> m_initialSection;
    QScrollArea* m_scroll = nullptr;
    SettingsLinkCard* m_brandingToggle = nullptr;
    QWidget* m_brandingHolder = nullptr;
    QPointer<ClinicBrandingSection> m_branding;
    WristbandSettingsTab* m_wristbands = nullptr;
    bool m_revealed = false;
};

} // namespace oravela
