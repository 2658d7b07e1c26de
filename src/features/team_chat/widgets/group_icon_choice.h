#pragma once

#include <QAbstractButton>
#include <QColor>

namespace oravela {

// One icon of the group avatar editor: a 44 px circle in the chosen colour with the icon in black or white
// (by the colour's luminance), ringed in the primary colour when chosen.
class GroupIconChoice : public QAbstractButton
{
    Q_OBJECT

public:
    GroupIconChoice(QString key, QString iconName, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    void setLook(const QColor& fill, bool selected);
    bool isChosen() const { return m_selected; }
    QSize sizeHint() const override { return { 44, 44 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    QString m_iconName;
    QColor m_fill;
    bool m_selected = false;
};

} // namespace oravela
