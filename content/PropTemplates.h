#pragma once
#include "content/TrapTemplates.h"

namespace content {

struct PropTables {
    TemplateTable barrels;
    TemplateTable wagons;
};

// props.json:
//   "barrels": { "<name>": { "speed", "radius", "length", "colour", "bandColour" } }
//     a barrel lying across its forward (+z) axis on a chock, rolling that
//     way once a unit touches its trigger volume (it has no solid shape);
//   "wagons": { "<name>": { "size": [x,y,z], "colour", "wheelColour",
//     "seats": [[x,y,z], ...] } }  an arrest wagon with its seat points.
PropTables LoadProps(const std::string& root);

}  // namespace content
