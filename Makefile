# For testing farms and others that build with make: "make EXE=NAME [CXX=...]" builds a
# native engine at NAME (default tamarind) with CMake, its attack tables built in, so
# that the executable runs alone wherever it is copied. The usual build is CMake's
# own (see the README); this file only drives it.
EXE ?= tamarind
CXX ?= g++
BUILD ?= build/make-$(notdir $(CXX))

.PHONY: all clean
all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CXX) -DENGINE_ARCH=native \
	    -DENGINE_TESTS=OFF -DENGINE_EMBED_TABLES=ON -DENGINE_WERROR=OFF
	cmake --build $(BUILD) --target tamarind -j4
	cp $(BUILD)/tamarind $(EXE)

clean:
	rm -rf $(BUILD)
