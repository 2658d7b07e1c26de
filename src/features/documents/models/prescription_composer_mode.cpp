/*
 * Converts the prescription editor's mode to and from its stored name and gives the texts shown
 * for it. The two name functions must agree: a name written by the first has to be read back by
 * the second as the same mode, or a stored choice would be lost to the free mode.
 */
#include "features/documents/models/prescription_composer_mode.h"

namespace oravela {

QString prescriptionComposerModeName(PrescriptionComposerMode mode)
{
    switch (mode) {
    case PrescriptionComposerMode::free:
        return QStringLiteral("free");
    case PrescriptionComposerMode::assisted:
        return QStringLiteral("assisted");
    case PrescriptionComposerMode::ai:
        return QStringLiteral("ai");
    case PrescriptionComposerMode::memed:
        return QStringLiteral("memed");
    }
    // Reached only by a value outside the enum; a new mode needs its own case above.
    return QStringLiteral("free");
}

PrescriptionComposerMode prescriptionComposerModeFromName(const std::optional<QString>& name)
{
    if (!name)
        return PrescriptionComposerMode::free;
    // An old "search" choice is written back as "assisted" the next time the mode is stored. Names
    // are matched with case, so "Assisted" reads as free.
    if (*name == u"assisted" || *name == u"search")
        return PrescriptionComposerMode::assisted;
    if (*name == u"ai")
        return PrescriptionComposerMode::ai;
    if (*name == u"memed")
        return PrescriptionComposerMode::memed;
    return PrescriptionComposerMode::free;
}

PrescriptionComposerModeLabel prescriptionComposerModeLabel(PrescriptionComposerMode mode)
{
    // The labels do not follow the stored names: "Assistido" belongs to ai, while assisted is
    // shown as "Tópico".
    switch (mode) {
    case PrescriptionComposerMode::free:
        return { QStringLiteral("Livre"), QStringLiteral("Escrever do jeito que você quiser") };
    case PrescriptionComposerMode::assisted:
        return { QStringLiteral("Tópico"),
            QStringLiteral(
                "Remédio, dosagem, posologia e quantidade em campos, completando pelo que a clínica já receita") };
    case PrescriptionComposerMode::ai:
        return { QStringLiteral("Assistido"), QStringLiteral("Peça à IA e escolha o que vai para a receita") };
    case PrescriptionComposerMode::memed:
        return { QStringLiteral("Memed"), QStringLiteral("Prescrever pela Memed sem sair da tela") };
    }
    return {};
}

} // namespace oravela
