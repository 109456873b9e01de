// A pack folder of its own for each test, with the toolkit's pack state
// emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "content/Pack.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/FileIO.h"

class PackFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests(dir.path());
    }
    void TearDown() override {
        kit::ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
    }
    void writeRaw(const std::string& name, const lang::Bytes& bytes) {
        content::writeFileAtomically(dir.path(), name, bytes);
    }
    void writePack(const std::string& name, const content::Pack& pack) { writeRaw(name, pack.build()); }

    testsupport::TempDir dir;
};
