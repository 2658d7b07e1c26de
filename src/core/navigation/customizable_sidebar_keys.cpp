/*
 * Builds one fixed list of sidebar keys on the first call and hands out a reference to that same
 * list afterwards.
 */
#include "core/navigation/customizable_sidebar_keys.h"

namespace oravela {

const QStringList& customizableSidebarKeys()
{
    // Keys take the form sidebarKeyOf gives, the path without its first character: "/meu-perfil"
    // becomes "meu-perfil".
    static const QStringList keys { QStringLiteral("dashboard"), QStringLiteral("relatorios"),
        QStringLiteral("pacientes"), QStringLiteral("agenda"), QStringLiteral("crm"), QStringLiteral("tarefas"),
        QStringLiteral("whatsapp"), QStringLiteral("automacoes"), QStringLiteral("financeiro"),
        QStringLiteral("fiscal"), QStringLiteral("indicacoes"), QStringLiteral("estoque"), QStringLiteral("documentos"),
        QStringLiteral("assinaturas"), QStringLiteral("ponto"), QStringLiteral("meu-perfil"), QStringLiteral("roadmap"),
        QStringLiteral("configuracoes") };
    return keys;
}

} // namespace oravela
