#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QVariantAnimation;

namespace oravela {

class BusySpinner;

// A small rounded chip of a conversation list's filter rows: outlined when not chosen; tinted, bordered and
// labelled in its accent colour (the theme's primary when none is given) when chosen.
class ConversationFilterChip : public QAbstractButton
{
    Q_OBJECT

public:
    ConversationFilterChip(const QString& label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // How far the chosen look has come in: 0 plain, 1 chosen; it glides between them when the choice changes.
    double chosenLook() const { return m_look; }
    void setAccent(const QColor& accent);
    // An icon of the registry by name (14 px), before the label.
    void setIconName(const QString& name);
    const QString& iconName() const { return m_iconName; }
    // A small spinner in place of the icon while the chip's work runs.
    void setBusy(bool busy);
    bool isBusy() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor accent() const;
    QFont labelFont() const;

    bool m_selected = false;
    double m_look = 0;
    QVariantAnimation* m_glide = nullptr;
    QColor m_accent;
    QString m_iconName;
    bool m_hovered = false;
    BusySpinner* m_spinner = nullptr;
};

} // namespace oravela
