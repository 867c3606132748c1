"""Meshes, grids, geometric paths and cross-sections in ORVID files, checked with h5py both ways.

Usage: check_orvid_periphery.py read FILE   -- checks the layout and values test_orvid_periphery wrote
       check_orvid_periphery.py write FILE  -- writes small files of the same layout for the library to read
The values on both sides follow the formulas noted at each group. Read mode prints one line per failed check
and a closing count, and exits 1 when any check failed.
"""
import sys

import h5py
import numpy as np

passed = 0
failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAILED:", what)


def text(value):
    if isinstance(value, np.ndarray):
        value = value.reshape(-1)[0]
    if isinstance(value, bytes):
        value = value.decode()
    return str(value)


def attr(obj, name, dtype, values):
    """An attribute of exactly this type and one-dimensional extent, with these values."""
    a = obj.attrs.get(name)
    if a is None:
        check(False, "%s: attribute %s present" % (obj.name, name))
        return
    a = np.asarray(a)
    check(a.dtype == np.dtype(dtype) and a.shape == (len(values),),
          "%s %s is %s (%d,), found %s %s" % (obj.name, name, dtype, len(values), a.dtype, a.shape))
    check(np.array_equal(a, np.asarray(values, dtype=dtype)), "%s %s values %s" % (obj.name, name, list(a)))


def gtype(obj, expected):
    check(text(obj.attrs.get("Grouptype", b"<none>")) == expected, "%s Grouptype %s" % (obj.name, expected))


def layout(d, dtype, shape, maxshape, chunks, gzip):
    check(d.dtype == np.dtype(dtype), "%s type %s, found %s" % (d.name, dtype, d.dtype))
    check(d.shape == shape, "%s shape %s, found %s" % (d.name, shape, d.shape))
    check(d.maxshape == maxshape, "%s maximum shape %s, found %s" % (d.name, maxshape, d.maxshape))
    check(d.chunks == chunks, "%s chunks %s, found %s" % (d.name, chunks, d.chunks))
    found = d.compression_opts if d.compression == "gzip" else None
    check(found == gzip, "%s deflate %s, found %s" % (d.name, gzip, found))


def step_locations(s, particles):
    """Particle p (from 1) at step s: (10 s + p, -p, s)."""
    return np.array([[10.0 * s + p, -p, s] for p in range(1, particles + 1)])


def read(path):
    with h5py.File(path, "r") as f:
        # Mesh: 60 elements of types 3, 4, 3, ...; 4 node ids per element, 4 e + k + 1; 8 nodes at (i, 2 i, -i).
        m = f["Meshes/Bay"]
        gtype(m, "MESH")
        gtype(m["Nodes"], "NodeGroup")
        gtype(m["Elements"], "ElemGroup")
        gtype(m["Nodes/PROPERTIES"], "PROPERTIES")
        attr(m["Elements"], "NumElems", "<i4", [60])
        attr(m["Nodes"], "NumNodes", "<i4", [8])
        t = m["Elements/Types"]
        layout(t, "<i4", (60,), (60,), (60,), 5)
        check(np.array_equal(t[()], 3 + np.arange(60) % 2), "mesh Types values")
        ids = m["Elements/Nodeids"]
        layout(ids, "<i4", (60, 4), (60, 4), (60, 4), 5)
        check(np.array_equal(ids[()], np.arange(240).reshape(60, 4) + 1), "mesh Nodeids rows")
        locs = m["Nodes/NodeLocs"]
        layout(locs, "<f8", (8, 3), (8, 3), None, None)
        i = np.arange(8.0)
        check(np.array_equal(locs[()], np.stack([i, 2 * i, -i], axis=1)), "mesh NodeLocs columns")
        big = f["Meshes/Big/Elements/Types"]
        layout(big, "<i4", (5000,), (5000,), (1000,), 5)
        same = f["Meshes/Same/Elements/Types"]
        layout(same, "<i4", (1,), (1,), None, None)
        check(same[0] == 3, "single type")
        z = f["Meshes/Zero/Elements/Types"]
        layout(z, "<i4", (20,), (20,), (20,), 0)

        # Grid: every attribute of the data model.
        g = f["Grids/Box"]
        gtype(g, "GRID")
        for name, value in (("Gridtype", 2), ("Numdimensions", 3), ("Extrudetype", 3), ("Orientation", 1),
                            ("CompOrigin", 1), ("Direction", 2), ("NumI", 3), ("NumJ", 2), ("NumK", 4),
                            ("Extrudelayers", 4)):
            attr(g, name, "<i4", [value])
        attr(g, "Origin", "<f8", [1.0, 2.0, 3.0])
        for name, value in (("Bearing", 30.0), ("Dip", 0.5), ("Roll", -0.5)):
            attr(g, name, "<f8", [value])
        for name, values in (("CoordsI", [0, 10, 20, 30]), ("CoordsJ", [0, 5, 10]), ("CoordsK", [0, -1, -2, -3, -4]),
                             ("Extrudevals", 0.25 * np.arange(24))):
            layout(g[name], "<f8", (len(values),), (len(values),), None, None)
            check(np.array_equal(g[name][()], np.asarray(values, dtype=float)), "grid " + name)
        gtype(g["GridCellProps"], "PROPERTIES")

        # Paths: steps 1 and 2 at 0.25 s with 5 and then 7 particles; fill -9999, level 4.
        p = f["Paths/Floats"]
        gtype(p, "GEOMETRIC PATHS")
        check(text(p["Guid"][()]) == "4e5f6a7b-0000-4000-8000-00000000000a", "paths Guid")
        attr(p, "GeompathCompression", "<i4", [4])
        attr(p, "GeompathNullvalue", "<f8", [-9999.0])
        layout(p["Times"], "<f8", (2,), (None,), (10,), 4)
        check(np.array_equal(p["Times"][()], [0.25, 0.5]), "paths Times")
        loc = p["Locations"]
        layout(loc, "<f8", (2, 7, 3), (None, None, 3), (1, 20, 3), 4)
        check(loc.fillvalue == -9999.0, "Locations fill value %s" % loc.fillvalue)
        first = np.full((7, 3), -9999.0)
        first[:5] = step_locations(1, 5)
        check(np.array_equal(loc[0], first), "step 1: particles 6 and 7 hold the fill value")
        check(np.array_equal(loc[1], step_locations(2, 7)), "step 2 locations")
        # Extremes of the values written; the fill of particles not yet present is no written value.
        both = np.concatenate([step_locations(1, 5), step_locations(2, 7)])
        attr(p, "GeompathMins", "<f8", both.min(axis=0))
        attr(p, "GeompathMaxs", "<f8", both.max(axis=0))

        # Cross-sections: 2 sections, names cut to 6 characters, geometry of section 1.
        x = f["XS"]
        gtype(x, "MESH")
        for name, kind in (("XSECS", "XSECSGroup"), ("CrossSectionGeometry", "GeomGroup"), ("LineProperties", "LineGroup"),
                           ("PointProperties", "PointGroup"), ("Profiles", "ProfilesGroup"),
                           ("CrossSectionGeometry/CrossSectionGeometry1", "GeomGroup"),
                           ("LineProperties/LineProperties1", "LineGroup"), ("PointProperties/PointProperties0", "PointGroup"),
                           ("LineProperties/Material Enums0", "LineGroup")):
            gtype(x[name], kind)
        check(np.array_equal(x["XSECS/XSECS"][()], [2]) and x["XSECS/XSECS"].dtype == np.dtype("<i4"), "XSECS = 2")
        check(np.array_equal(x["XSECS/CS ID"][()], [10, 20]), "CS ID")
        names = x["XSECS/CS Name"]
        layout(names, "S7", (2,), (2,), (2,), 9)
        check(names.id.get_type().get_strpad() == h5py.h5t.STR_NULLTERM, "CS Name null-terminated")
        check(list(names[()]) == [b"Weir A", b"Bridge"], "CS Name values %s" % list(names[()]))
        layout(x["XSECS/Station"], "<f8", (2,), (2,), None, None)
        check(np.array_equal(x["XSECS/Station"][()], [0.0, 125.5]), "Station")
        check(np.array_equal(x["CrossSectionGeometry/CrossSectionGeometry1/Geometry Z"][()], [-1.0, -3.5, -1.25]),
              "Geometry Z of section 1")
        check(np.array_equal(x["PointProperties/Point Prop. Exclusive"][()], [1, 0]), "Point Prop. Exclusive")
        check(np.array_equal(x["LineProperties/Material Enums0/Number of Enums"][()], [4]), "Number of Enums")
        check(list(x["Profiles/Topo Desc"][()]) == [b"Survey 2019"], "Topo Desc")

    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def string_type(size):
    t = h5py.h5t.C_S1.copy()
    t.set_size(size)
    t.set_strpad(h5py.h5t.STR_NULLTERM)
    return h5py.Datatype(t)


def set_text(obj, name, value):
    raw = value.encode()
    obj.attrs.create(name, np.array([raw], dtype="S%d" % (len(raw) + 1)), dtype=string_type(len(raw) + 1))


def group(parent, name, kind):
    g = parent.create_group(name)
    set_text(g, "Grouptype", kind)
    return g


def ints(obj, name, values):
    obj.attrs.create(name, np.asarray(values, dtype="<i4"))


def doubles(obj, name, values):
    obj.attrs.create(name, np.asarray(values, dtype="<f8"))


def texts(parent, name, values, size):
    data = np.array([v.encode() for v in values], dtype="S%d" % size)
    parent.create_dataset(name, data=data, dtype=string_type(size), chunks=(len(values),), compression="gzip",
                          compression_opts=9)


def write(path):
    with h5py.File(path, "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"), dtype=string_type(6))
        f.create_dataset("File Version", data=np.array([2.1], dtype="<f4"))

        # Mesh: 4 nodes at (i + 0.5, -i, 2 i); 2 elements of one type 5; node ids 3 e + k.
        m = group(f, "M", "MESH")
        nodes = group(m, "Nodes", "NodeGroup")
        ints(nodes, "NumNodes", [4])
        i = np.arange(4.0)
        nodes.create_dataset("NodeLocs", data=np.stack([i + 0.5, -i, 2 * i], axis=1), dtype="<f8", chunks=(4, 3),
                             compression="gzip", compression_opts=5)
        elems = group(m, "Elements", "ElemGroup")
        ints(elems, "NumElems", [2])
        elems.create_dataset("Types", data=np.array([5], dtype="<i4"))
        elems.create_dataset("Nodeids", data=np.arange(6, dtype="<i4").reshape(2, 3))

        # Grid: codes and placement; coordinates 1.5 i; extrusion type 0 with 3 layers.
        g = group(f, "G", "GRID")
        for name, value in (("Gridtype", 1), ("Numdimensions", 2), ("Extrudetype", 0), ("Orientation", 0),
                            ("CompOrigin", 3), ("Direction", 1), ("NumI", 4), ("NumJ", 2), ("Extrudelayers", 3)):
            ints(g, name, [value])
        doubles(g, "Origin", [10.0, 20.0, -5.0])
        doubles(g, "Bearing", [90.0])
        g.create_dataset("CoordsI", data=1.5 * np.arange(5.0))
        g.create_dataset("CoordsJ", data=1.5 * np.arange(3.0))
        g.create_dataset("Extrudevals", data=np.array([0.0, -2.0, -4.0]))

        # Paths: 3 steps at t = s, 2 particles of 2 components; particle p at step s is (s, 10 p).
        p = group(f, "P", "GEOMETRIC PATHS")
        p.create_dataset("Guid", data=np.array([b"abc"], dtype="S4"), dtype=string_type(4))
        ints(p, "GeompathCompression", [1])
        doubles(p, "GeompathNullvalue", [-1.0])
        p.create_dataset("Times", data=np.array([1.0, 2.0, 3.0]), maxshape=(None,), chunks=(10,), compression="gzip",
                         compression_opts=1)
        loc = np.array([[[s, 10.0 * q] for q in (1, 2)] for s in (1, 2, 3)])
        p.create_dataset("Locations", data=loc, maxshape=(None, None, 2), chunks=(1, 20, 2), compression="gzip",
                         compression_opts=1, fillvalue=-1.0)
        doubles(p, "GeompathMins", [1.0, 10.0])
        doubles(p, "GeompathMaxs", [3.0, 20.0])

        # Cross-sections: 1 section named "Pier" stored in 5 bytes; station 7.5; geometry Z of section 0.
        x = group(f, "X", "MESH")
        xs = group(x, "XSECS", "XSECSGroup")
        xs.create_dataset("XSECS", data=np.array([1], dtype="<i4"))
        texts(xs, "CS Name", ["Pier"], 5)
        xs.create_dataset("Station", data=np.array([7.5]))
        geom = group(x, "CrossSectionGeometry", "GeomGroup")
        group(geom, "CrossSectionGeometry0", "GeomGroup").create_dataset("Geometry Z", data=np.array([-2.0, -2.5]))
        lines = group(x, "LineProperties", "LineGroup")
        lines.create_dataset("Line Prop. Exclusive", data=np.array([0, 1, 1], dtype="<i4"))
        group(x, "PointProperties", "PointGroup")
        group(x, "Profiles", "ProfilesGroup")
    return 0


if __name__ == "__main__":
    mode, target = sys.argv[1], sys.argv[2]
    sys.exit(read(target) if mode == "read" else write(target))
