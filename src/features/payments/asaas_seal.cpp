#include "features/payments/asaas_seal.h"

namespace oravela {

AsaasSeal::AsaasSeal(QWidget* parent)
    : QLabel(QStringLiteral("Serviços financeiros prestados por Asaas"), parent)
{
    setObjectName(QStringLiteral("asaasSeal"));
    setProperty("textRole", QStringLiteral("caption"));
}

} // namespace oravela

#include "moc_asaas_seal.cpp"
