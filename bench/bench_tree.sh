# The benchmark tree of the copy and rollback benches, the same on every run.
# make_bench_tree ROOT FILES BIG_COUNT BIG_MIB: FILES small files (100 B to 8 KiB) in nested
# folders below ROOT/small, a few empty folders, and BIG_COUNT files of BIG_MIB MiB in ROOT/big;
# every file's time in the past, so that keeping times shows.
make_bench_tree() {
    local tree_root=$1 tree_files=$2 tree_big_count=$3 tree_big_mib=$4
    echo "Generating $tree_files small files, $tree_big_count x $tree_big_mib MiB in $tree_root ..."
    rm -rf "$tree_root"
    mkdir -p "$tree_root/small" "$tree_root/big"
    # 20 x 10 x 5 leaf folders below small/, the files spread over them; sizes fixed by a seed.
    perl -e '
    my ($root, $count) = @ARGV;
    srand(20240101);
    my @leaves;
    for my $a (0 .. 19) { for my $b (0 .. 9) { for my $c (0 .. 4) {
        push @leaves, "$root/d$a/s$b/t$c";
    } } }
    for my $leaf (@leaves) { my $p = ""; for my $part (split m{/}, $leaf) { $p .= "$part/"; mkdir $p } }
    mkdir "$root/empty"; mkdir "$root/empty/inner"; mkdir "$root/d0/empty";
    my $chunk = join "", map { chr(32 + ($_ * 7) % 95) } 0 .. 8191;
    for my $i (0 .. $count - 1) {
        my $leaf = $leaves[$i % @leaves];
        open(my $f, ">", "$leaf/file$i.dat") or die "$leaf/file$i.dat: $!";
        print $f substr($chunk, $i % 97, 100 + int(rand(8092)));
        close $f;
    }
' "$tree_root/small" "$tree_files" || return 1
    for i in $(seq 1 "$tree_big_count"); do
        head -c "$((tree_big_mib * 1024 * 1024))" /dev/urandom >"$tree_root/big/big$i.bin"
    done
    # Modification times in the past, so that keeping them shows.
    find "$tree_root" -type f -exec touch -d '2020-01-02 03:04:05' {} +
}
