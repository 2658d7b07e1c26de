#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace oravela {

class AppIconButton;

// The foot of an entry's view card: copy, export and, when given, WhatsApp, always in that order. Under
// 380 px of its own width the labels shorten and WhatsApp keeps only its icon.
class RecordViewActions : public QWidget
{
    Q_OBJECT

public:
    static constexpr int narrowBelow = 380;

    RecordViewActions(std::function<void()> onCopy, std::function<void()> onExport,
        std::function<void()> onWhatsApp = {}, QWidget* parent = nullptr);

    bool isNarrow() const { return m_narrow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);

    QPushButton* m_copy;
    QPushButton* m_export;
    QPushButton* m_whatsApp = nullptr;
    AppIconButton* m_whatsAppIcon = nullptr;
    bool m_narrow = false;
};

} // namespace oravela
