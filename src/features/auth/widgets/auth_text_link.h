#pragma once

#include <QAbstractButton>

namespace oravela {

// A text button of the auth pages ("Entrar", "Esqueci minha senha", "Sair"), muted or in the primary
// colour, with a touch target of at least 48 × 48.
class AuthTextLink : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Tone { primary, muted };

    AuthTextLink(const QString& text, Tone tone, QWidget* parent = nullptr);

    // The small text style: 12 px at the regular weight.
    void setSmall(bool small);
    // The font its text is drawn in.
    QFont linkFont() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    bool m_small = false;
};

} // namespace oravela
