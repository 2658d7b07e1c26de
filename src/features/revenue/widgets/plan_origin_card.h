#pragma once

#include <QAbstractButton>

namespace oravela {

// One of the two ways to start a plan ("Importar Modelo", "Criar agora"): the bold title over a muted line in
// a bordered box, outlined in the primary colour on a faint primary tint while chosen.
class PlanOriginCard : public QAbstractButton
{
    Q_OBJECT

public:
    PlanOriginCard(const QString& title, const QString& line, QWidget* parent = nullptr);

    QString line() const { return m_line; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_line;
};

} // namespace oravela
