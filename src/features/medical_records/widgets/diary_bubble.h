#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

namespace oravela {

class AppIconButton;

// One diary entry on a soft tinted card: the time and author above the body, with its own pencil (only for
// those who may write) and star beside the time.
class DiaryBubble : public QWidget
{
    Q_OBJECT

public:
    DiaryBubble(QJsonObject entry, bool canWrite, QWidget* parent = nullptr);

    const QJsonObject& entry() const { return m_entry; }
    QString bodyText() const;
    QString metaText() const;
    AppIconButton* starButton() const { return m_star; }
    // Null without the right to write.
    AppIconButton* pencilButton() const { return m_pencil; }

Q_SIGNALS:
    void pinClicked(const QJsonObject& entry);
    void editClicked(const QJsonObject& entry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_entry;
    QLabel* m_meta;
    QLabel* m_body;
    AppIconButton* m_pencil = nullptr;
    AppIconButton* m_star;
};

} // namespace oravela
