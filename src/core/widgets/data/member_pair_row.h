#pragma once

#include <QWidget>

class QBoxLayout;

namespace oravela {

// Two people with an arrow between them (the replaced professional and the substitute): one line from
// 380 px, else the first person above the arrow and the second.
class MemberPairRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int oneLineFrom = 380;

    MemberPairRow(const QString& fromName, const QString& fromAvatarUrl, const QString& toName,
        const QString& toAvatarUrl, int avatarSize = 28, QWidget* parent = nullptr);

    bool isOneLine() const { return m_oneLine; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool oneLine);

    QWidget* m_from;
    QWidget* m_to;
    QWidget* m_arrow;
    bool m_oneLine = true;
    bool m_arranged = false;
};

} // namespace oravela
