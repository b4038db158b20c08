// uia.xml: one line per field for the factory scripts, which read it line by line.
#pragma once

#include <string>

#include "UiaLayout.h"

namespace sekto {

// The lines of uia.xml: no declaration, no enclosing element, values written without escaping.
std::string UiaXmlText(const UiaRecord& uia, const Uia53Record& uia53);

// Writes uia.xml in the current folder as text; false when it cannot be created or written.
bool WriteUiaXml(const UiaRecord& uia, const Uia53Record& uia53);

}  // namespace sekto
