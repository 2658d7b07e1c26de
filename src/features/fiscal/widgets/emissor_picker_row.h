#pragma once

#include "features/fiscal/models/fiscal_settings.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace oravela {

// "Emissor": one chip per emitter (a star on the default one) and "Adicionar emissor"; the emitters other
// than the default also offer "Definir como padrão" and "Remover".
class EmissorPickerRow : public QWidget
{
    Q_OBJECT

public:
    EmissorPickerRow(
        const QList<EmissorSummary>& emissores, const std::optional<QString>& selectedId, QWidget* parent = nullptr);

    void setCreating(bool creating);

Q_SIGNALS:
    void emissorChosen(const QString& id);
    void createRequested();
    void setDefaultRequested(const QString& id);
    void removeRequested(const QString& id);

private:
    QWidget* buildChip(const EmissorSummary& emissor, bool selected, QWidget* parent);

    QAbstractButton* m_create;
};

} // namespace oravela
