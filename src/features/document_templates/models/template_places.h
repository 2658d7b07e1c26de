#pragma once

#include <QList>
#include <QString>

namespace oravela {

// A kind of template: its slug (also the slug of its document type) and the icon key of its system folder.
struct TemplateKind
{
    QString slug;
    QString label;
    QString folderIcon;
};

// Where in the clinic's work templates are used; its kinds are its sub-tabs, in order.
struct TemplatePlace
{
    QString id;
    QString label;
    QList<TemplateKind> kinds;
};

// "Prontuário" (seven kinds) and "Agenda" (two).
const QList<TemplatePlace>& templatePlaces();

} // namespace oravela
