/*
 * Passes a generated project through its JSON text, so the model receives what ProjectFileText
 * writes.
 */
#include "ProjectDriver.hpp"
#include "ProjectGenerator.hpp"

namespace TavroTest {

bool OpenGeneratedProject(const GeneratedProject& project, std::string* error) {
    return HostDriver::OpenProjectText(ProjectFileText(project), std::string(), error);
}

} // namespace TavroTest
