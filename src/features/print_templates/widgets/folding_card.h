#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace oravela {

class AppLinkCard;

// A card whose head opens and closes its body; the body is made the first time it opens.
class FoldingCard : public QWidget
{
    Q_OBJECT

public:
    FoldingCard(const QString& iconName, const QString& title, const QString& subtitle,
        std::function<QWidget*(QWidget*)> makeBody, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    QWidget* body() const { return m_body; }
    AppLinkCard* toggle() const { return m_toggle; }
    void setOpen(bool open);

private:
    std::function<QWidget*(QWidget*)> m_makeBody;
    AppLinkCard* m_toggle = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    bool m_open = false;
};

} // namespace oravela
